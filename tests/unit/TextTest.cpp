// The text type's operations: parts, search, joins and inserts at the
// 255-character limit, deletes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "Table.h"
#include "TestText.h"

namespace {

// Runs the text operations on positions that count from 1, inside and outside the text, and on
// texts at the 255-character limit. Parts and deletes are table rows, each table driving one
// parameterised test, while searches, joins and equality are checked in place. T makes a text from
// a std::string and S turns it back, so expected values stay plain strings. This text of equal
// characters is the longest one, used where a search or an insert meets the limit.
const std::string Full(255, 'x');

struct PartCase : table::Row {
    std::string Text;
    int Start, Count;
    std::string Part;
};

// A start below 1 moves to 1 and leaves the count alone: -5 with a count of 2 still gives "AB".
const std::vector<PartCase> Parts = {
    {"inside", "ABCDEF", 2, 3, "BCD"},
    {"start_0", "ABCDEF", 0, 2, "AB"},
    {"start_negative", "ABCDEF", -5, 2, "AB"},
    {"count_beyond_the_end", "ABCDEF", 6, 9, "F"},
    {"start_beyond_the_end", "ABCDEF", 7, 1, ""},
    {"count_negative", "ABCDEF", 2, -1, ""},
    {"count_0", "ABCDEF", 2, 0, ""},
    {"empty_text", "", 1, 1, ""},
};

using TextPartTest = table::Of<::testing::Test, PartCase>;

TEST_P(TextPartTest, ClampsStartAndCount)
{
    const PartCase &c = GetParam();
    EXPECT_EQ(S(TextPart(T(c.Text), c.Start, c.Count)), c.Part);
}

INSTANTIATE_TEST_SUITE_P(Text, TextPartTest, ::testing::ValuesIn(Parts), table::RowName());

TEST(TextTest, SearchFindsTheFirstOccurrence)
{
    EXPECT_EQ(TextSearch(T("a&&1&1"), T("&1")), 3);
    // The match at 3 lies before the start and is passed over; the result 5 counts from the
    // beginning of the text, not from 4.
    EXPECT_EQ(TextSearchFrom(T("a&&1&1"), T("&1"), 4), 5);
    EXPECT_EQ(TextSearch(T("abc"), T("")), 0);
    EXPECT_EQ(TextSearch(T("abc"), T("abcd")), 0);
    EXPECT_EQ(TextSearch(T("abc"), T("x")), 0);
    EXPECT_EQ(TextSearch(T("abc"), T("c")), 3);
    EXPECT_EQ(TextSearchFrom(T("abc"), T("c"), 4), 0);
    EXPECT_EQ(TextSearch(T("abc&"), T("&1")), 0);  // a token cut at the end is none
    // A search from just behind a full text finds nothing (and points nowhere).
    EXPECT_EQ(TextSearchFrom(T(Full), T("x"), 256), 0);
    // At 255 only one character is left for the two of "xx", so 254 is the last place where they
    // fit.
    EXPECT_EQ(TextSearchFrom(T(Full), T("xx"), 255), 0);
    EXPECT_EQ(TextSearchFrom(T(Full), T("xx"), 254), 254);
}

TEST(TextTest, JoinsAndInsertsKeepTheFirst255Characters)
{
    Text255 text = T(Full.substr(0, 250));
    TextAppend(text, T("0123456789"));
    EXPECT_EQ(S(text), Full.substr(0, 250) + "01234");

    // Each insert below works on the result of the one before, so their order matters.
    text = T("ab");
    TextInsert(text, 2, T("XY"));
    EXPECT_EQ(S(text), "aXYb");
    TextInsert(text, 1, T(">"));
    EXPECT_EQ(S(text), ">aXYb");
    TextInsert(text, 99, T("<"));
    EXPECT_EQ(S(text), ">aXYb<");
    TextInsert(text, 0, T("["));
    EXPECT_EQ(S(text), "[>aXYb<");
    TextInsert(text, -5, T("{"));
    EXPECT_EQ(S(text), "{[>aXYb<");

    // The insert keeps its own characters and pushes the tail out: 255 + 2 is two too many, so
    // "ef" is lost.
    text = T(std::string(250, 'a') + "bcdef");
    TextInsert(text, 251, T("12"));
    EXPECT_EQ(S(text), std::string(250, 'a') + "12bcd");
    text = T(std::string(254, 'a'));
    TextInsert(text, 2, T("123"));
    EXPECT_EQ(S(text), "a123" + std::string(251, 'a'));
    text = T("ab");
    TextInsert(text, 2, T(Full));
    EXPECT_EQ(S(text), "a" + Full.substr(0, 254));
}

struct DeleteCase : table::Row {
    std::string Text;
    int Position, Count;
    std::string Result;
};

// Position 0 deletes nothing, whereas TextPart takes a start of 0 as 1.
const std::vector<DeleteCase> Deletes = {
    {"inside", "abcdef", 2, 2, "adef"},
    {"count_beyond_the_end", "abcdef", 5, 9, "abcd"},
    {"count_0", "abcdef", 1, 0, "abcdef"},
    {"count_negative", "abcdef", 1, -3, "abcdef"},
    {"position_beyond_the_end", "abcdef", 7, 1, "abcdef"},
    {"position_0", "abcdef", 0, 1, "abcdef"},
};

using TextDeleteTest = table::Of<::testing::Test, DeleteCase>;

TEST_P(TextDeleteTest, IgnoresEmptyAndOutsideRanges)
{
    const DeleteCase &c = GetParam();
    Text255 text = T(c.Text);
    TextDelete(text, c.Position, c.Count);
    EXPECT_EQ(S(text), c.Result) << c.Position << " " << c.Count;
}

INSTANTIATE_TEST_SUITE_P(Text, TextDeleteTest, ::testing::ValuesIn(Deletes), table::RowName());

TEST(TextTest, EqualityIsLengthAndBytes)
{
    EXPECT_TRUE(TextEquals(T("I7ABC"), T("I7ABC")));
    EXPECT_FALSE(TextEquals(T("I7ABC"), T("i7abc")));
    EXPECT_FALSE(TextEquals(T("I7AB"), T("I7ABC")));
    // The bytes behind a NUL count too: a comparison that stopped there would find the next pair
    // equal.
    EXPECT_TRUE(TextEquals(T(std::string("a\0b", 3)), T(std::string("a\0b", 3))));
    EXPECT_FALSE(TextEquals(T(std::string("a\0b", 3)), T(std::string("a\0c", 3))));
}

}  // namespace
