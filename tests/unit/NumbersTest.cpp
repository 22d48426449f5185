// The number syntax: what counts as a number, its 32-bit range and the
// wrap to 16 bits.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <climits>

#include "Table.h"
#include "TestText.h"
#include "text/Numbers.h"

namespace {

// Checks the conversions between int and text, each alone and then as a pair. Rows of accepted
// forms drive one parameterised test, which expects the value after its wrap to 16 bits, and a
// loop holds the texts that are no number in range. A last loop sends every 16-bit value through
// IntToText and back. Since 0 is both a value and the answer for a refused text, the result alone
// does not tell "0" from "12 ".
TEST(NumbersTest, IntToText)
{
    EXPECT_EQ(S(IntToText(0)), "0");
    EXPECT_EQ(S(IntToText(7)), "7");
    EXPECT_EQ(S(IntToText(-45)), "-45");
    EXPECT_EQ(S(IntToText(255)), "255");
    EXPECT_EQ(S(IntToText(INT_MAX)), "2147483647");
    // INT_MIN has no positive counterpart in an int, so negating it before writing the digits
    // would overflow.
    EXPECT_EQ(S(IntToText(INT_MIN)), "-2147483648");
}

struct AcceptedCase : table::Row {
    std::string Text;
    int Value;
};

// 70000 is 65536 + 4464, so 4464 remains; -32769 + 65536 gives 32767.
const std::vector<AcceptedCase> AcceptedForms = {
    {"decimal", "12", 12}, {"leading_spaces", "  12", 12}, {"plus", "+7", 7}, {"leading_zeros", "007", 7},
    {"minus", "-7", -7}, {"hex", "$1F", 31}, {"hex_lower_case", "$1f", 31}, {"minus_hex", "-$10", -16},
    {"plus_hex", "+$10", 16}, {"hex_nine_digits", "$000000001", 1}, {"d255", "255", 255}, {"d256", "256", 256},
    {"d257", "257", 257}, {"zero", "0", 0}, {"minus_zero", "-0", 0},
    {"two_hundred_zeros", std::string(200, '0') + "9", 9},
    // The low 16 bits, read as a signed number.
    {"d32767", "32767", 32767}, {"d32768", "32768", -32768}, {"d65535", "65535", -1}, {"d65536", "65536", 0},
    {"d70000", "70000", 4464}, {"int_max", "2147483647", -1}, {"int_min", "-2147483648", 0},
    {"hex_all_ones", "$FFFFFFFF", -1}, {"hex_all_ones_leading_zeros", "$0000FFFFFFFF", -1},
    {"minus_32768", "-32768", -32768}, {"minus_32769", "-32769", 32767}, {"hex_8000", "$8000", -32768},
    {"minus_hex_all_ones", "-$FFFFFFFF", 1},
};

using TextToIntAcceptedTest = table::Of<::testing::Test, AcceptedCase>;

TEST_P(TextToIntAcceptedTest, GivesItsValue)
{
    const AcceptedCase &c = GetParam();
    EXPECT_EQ(TextToInt(T(c.Text)), c.Value) << "'" << c.Text << "'";
}

INSTANTIATE_TEST_SUITE_P(Numbers, TextToIntAcceptedTest, ::testing::ValuesIn(AcceptedForms), table::RowName());

TEST(NumbersTest, TextToIntGivesZeroForEverythingElse)
{
    // The range is judged before the wrap: the low 16 bits of -2147483649 alone would read as -1,
    // not 0.
    for (const std::string &text : std::vector<std::string>{
             "", " ", "12 ", "-", "+", "$", "$G", "$-10", "- 5", "\t5", "1e3", "0x10", "2147483648",
             "-2147483649", "$100000000", "99999999999", "+-1", "--1", "$ 1", "1,0", "１", "5\r",
             std::string(1, '\0') + "5", "5" + std::string(1, '\0'), "42949672960",
         }) {
        EXPECT_EQ(TextToInt(T(text)), 0) << "'" << text << "'";
    }
}

// The record number needs to tell a number that no 32 bits hold from a text
// that is no number: both read as 0 above.
TEST(NumbersTest, ReadNumberTellsOutOfRangeFromNoNumber)
{
    const std::vector<std::pair<std::string, NumberReading>> cases = {
        {"2147483647", NumberReading::InRange},     {"2147483648", NumberReading::OutOfRange},
        {"-2147483648", NumberReading::InRange},    {"-2147483649", NumberReading::OutOfRange},
        {"$FFFFFFFF", NumberReading::InRange},      {"$100000000", NumberReading::OutOfRange},
        {"$0000FFFFFFFF", NumberReading::InRange},  {"-$FFFFFFFF", NumberReading::InRange},
        {"4294967297", NumberReading::OutOfRange},  {"42949672960", NumberReading::OutOfRange},
        {std::string(300, '9'), NumberReading::OutOfRange},
        {"99999999999x", NumberReading::NotANumber}, {"2147483648 ", NumberReading::NotANumber},
        {"", NumberReading::NotANumber},            {"-", NumberReading::NotANumber},
        {"$", NumberReading::NotANumber},           {"12x", NumberReading::NotANumber},
    };
    for (const auto &[text, reading] : cases) {
        int32_t value = 12345;
        Text255 number = T(text);
        EXPECT_EQ(ReadNumber(number.Chars, number.Length, value), reading) << "'" << text << "'";
        if (reading == NumberReading::InRange) {
            EXPECT_EQ(value, TextToInt32(number)) << "'" << text << "'";
        }
    }
}

TEST(NumbersTest, TextOfEverySixteenBitValueReadsBack)
{
    for (int value = -32768; value <= 32767; ++value)
        ASSERT_EQ(TextToInt(IntToText(value)), value);
}

}  // namespace
