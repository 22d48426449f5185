// File names formed from their parts: at full length up to what the system
// takes, never cut, and the error number of each name that cannot be formed.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Table.h"
#include "platform/Failure.h"
#include "platform/FileName.h"

namespace {

struct Case : table::Row {
    std::string First;
    std::string Second;
    NameFault Fault;
    int Number;  // NameFaultNumber of the fault
};

FileName Name;

using FileNameTest = table::Of<::testing::Test, Case>;

TEST_P(FileNameTest, FormedWholeOrNotAtAll)
{
    const Case &c = GetParam();
    FormFileName(Name, PartOf("earlier"), PartOf(".TXT"));  // a name formed before, which must not remain
    NamePart first = {reinterpret_cast<const unsigned char *>(c.First.data()), c.First.size()};
    NamePart second = {reinterpret_cast<const unsigned char *>(c.Second.data()), c.Second.size()};
    FormFileName(Name, first, second);
    EXPECT_EQ(Name.Fault, c.Fault);
    EXPECT_EQ(NameFaultNumber(Name.Fault), c.Number);
    if (c.Fault == NameFault::None) {
        EXPECT_EQ(std::string(Name.Chars, Name.Length), c.First + c.Second);
        EXPECT_EQ(Name.Chars[Name.Length], '\0');
    } else {
        EXPECT_EQ(Name.Length, 0u);
        EXPECT_EQ(Name.Chars[0], '\0');
    }
}

const std::string Long(4000, 'n');

INSTANTIATE_TEST_SUITE_P(
    FileName, FileNameTest,
    ::testing::Values(Case{{"two_parts"}, "/bbs/pg/info", ".CFG", NameFault::None, 0},
                      Case{{"empty_parts"}, "", "", NameFault::None, 0},
                      Case{{"longest_name_4095"}, Long, std::string(95, 's'), NameFault::None, 0},
                      Case{{"one_more_byte"}, Long, std::string(96, 's'), NameFault::TooLong, ErrorPathNotFound},
                      Case{{"first_part_alone_too_long"}, std::string(4096, 'n'), "", NameFault::TooLong,
                           ErrorPathNotFound},
                      Case{{"second_part_alone_too_long"}, "", std::string(4096, 's'), NameFault::TooLong,
                           ErrorPathNotFound},
                      Case{{"NUL_in_the_first_part"}, std::string("a\0b", 3), ".CFG", NameFault::NulByte,
                           ErrorFileNotFound},
                      Case{{"NUL_in_the_second_part"}, "./", std::string("sub\0x", 5), NameFault::NulByte,
                           ErrorFileNotFound}),
    table::RowName{});

}  // namespace
