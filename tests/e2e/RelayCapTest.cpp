// The relay's lines as they grow to the cap of 255 characters: each shape of
// line, at every length around the cap, for callers whose values are empty,
// short, long, as long as a text can be, or hold a token, against the plain
// model of the line rules and the macro passes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Reference.h"
#include "RunCase.h"
#include "Table.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string X(std::size_t n)
{
    return std::string(n, 'x');
}

// Each shape has plain bytes where its length grows.
const std::vector<std::function<std::string(std::size_t)>> Shapes = {
    [](std::size_t n) { return "&1" + X(n) + ","; },  // a value first, then plain bytes past the cap
    [](std::size_t n) { return X(n) + "&1&x"; },      // an ampersand of no token at the cap
    [](std::size_t n) { return X(n) + ",,,&1"; },
    [](std::size_t n) { return X(n) + ",&2&1"; },
    [](std::size_t n) { return "&1&1" + X(n) + "&z,"; },
    [](std::size_t n) { return X(n) + "&"; },
    [](std::size_t n) { return X(n) + ",,,,,,,,"; },  // the commas' line ends past the cap
    [](std::size_t n) { return "," + X(n) + "&2,"; },
};

struct Case : table::Row {
    std::vector<std::string> Values;  // arguments 5 and on: the values of &1, &2
};

using RelayCapTest = table::Of<ProgramTest, Case>;

TEST_P(RelayCapTest, EveryShapeAtEveryLengthAroundTheCap)
{
    std::string file;
    for (std::size_t n = 0; n <= 260; n += (n >= 150 && n < 256) ? 1 : 10)
        for (const auto &shape : Shapes)
            file += shape(n) + FileLineEnd;
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", file);
    const std::vector<std::string> &values = GetParam().Values;
    std::vector<std::string> caller = {"I7ABC-1", "5", "0", "12"};
    caller.insert(caller.end(), values.begin(), values.end());
    reference::TextFile text{file};
    std::string relayed;
    while (!text.AtEnd())
        relayed += reference::ExpandMacros(text.ReadLine(), values) + LineEnd;
    EXPECT_RUN(Run(caller), relayed, 3);
}

INSTANTIATE_TEST_SUITE_P(Relay, RelayCapTest,
                         ::testing::Values(Case{{"no_values"}, {}}, Case{{"short_values"}, {"V", "W"}},
                                           Case{{"value_of_16"}, {X(16), "ab"}},
                                           Case{{"values_of_100_and_37"}, {X(100), X(37)}},
                                           Case{{"value_of_200_and_a_token"}, {X(200), "&1"}},
                                           Case{{"value_of_255_and_a_token_inside"}, {X(255), "a&2b"}}),
                         table::RowName{});

}  // namespace
