// Tables of cases as parameterised tests: every row begins with its Name
// (letters, digits and "_"), which names the row's test and is what a
// failure prints of the row.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace table {

// The first member of every row: struct Case : table::Row { ... }.
struct Row {
    std::string Name;
};

template <typename Case>
    requires std::derived_from<Case, Row>
void PrintTo(const Case &row, std::ostream *os)
{
    *os << row.Name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct RowName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return info.param.Name;
    }
};

// The fixture of a table's test: the suite's own fixture with the row as its
// parameter (::testing::Test for a suite without one).
template <typename Fixture, typename Case>
class Of : public Fixture, public ::testing::WithParamInterface<Case> {};

}  // namespace table
