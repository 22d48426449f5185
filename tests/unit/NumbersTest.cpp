// The number syntax: what counts as a number, its 32-bit range and the
// wrap to 16 bits.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <climits>

#include "TestText.h"
#include "text/Numbers.h"

namespace {

TEST(NumbersTest, IntToText)
{
    EXPECT_EQ(S(IntToText(0)), "0");
    EXPECT_EQ(S(IntToText(7)), "7");
    EXPECT_EQ(S(IntToText(-45)), "-45");
    EXPECT_EQ(S(IntToText(255)), "255");
    EXPECT_EQ(S(IntToText(INT_MAX)), "2147483647");
    EXPECT_EQ(S(IntToText(INT_MIN)), "-2147483648");
}

TEST(NumbersTest, TextToIntAcceptedForms)
{
    struct Case {
        std::string Text;
        int Value;
    };
    for (const Case &c : std::vector<Case>{
             {"12", 12}, {"  12", 12}, {"+7", 7}, {"007", 7}, {"-7", -7}, {"$1F", 31}, {"$1f", 31},
             {"-$10", -16}, {"+$10", 16}, {"$000000001", 1}, {"255", 255}, {"256", 256}, {"257", 257},
             {"0", 0}, {"-0", 0}, {std::string(200, '0') + "9", 9},
             // The low 16 bits, read as a signed number.
             {"32767", 32767}, {"32768", -32768}, {"65535", -1}, {"65536", 0}, {"70000", 4464},
             {"2147483647", -1}, {"-2147483648", 0}, {"$FFFFFFFF", -1}, {"$0000FFFFFFFF", -1},
             {"-32768", -32768}, {"-32769", 32767}, {"$8000", -32768}, {"-$FFFFFFFF", 1},
         }) {
        EXPECT_EQ(TextToInt(T(c.Text)), c.Value) << "'" << c.Text << "'";
    }
}

TEST(NumbersTest, TextToIntGivesZeroForEverythingElse)
{
    for (const std::string &text : std::vector<std::string>{
             "", " ", "12 ", "-", "+", "$", "$G", "$-10", "- 5", "\t5", "1e3", "0x10", "2147483648",
             "-2147483649", "$100000000", "99999999999", "+-1", "--1", "$ 1", "1,0", "１", "5\r",
             std::string(1, '\0') + "5", "5" + std::string(1, '\0'), "42949672960",
         }) {
        EXPECT_EQ(TextToInt(T(text)), 0) << "'" << text << "'";
    }
}

TEST(NumbersTest, TextOfEverySixteenBitValueReadsBack)
{
    for (int value = -32768; value <= 32767; ++value)
        ASSERT_EQ(TextToInt(IntToText(value)), value);
}

}  // namespace
