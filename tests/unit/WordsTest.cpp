// The word utilities, on the cases where a scan with an off-by-one or a
// wrong notion of a separator goes wrong.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "Table.h"
#include "TestText.h"
#include "text/Words.h"

namespace {

// 255 characters of the form "A A ... A": 128 words.
const std::string Alternating = [] {
    std::string s;
    // The letters stand at the odd positions, so word n starts at 2n - 1 and word 128 is the very
    // last character, 255.
    for (int i = 0; i < 255; ++i)
        s += i % 2 == 0 ? 'A' : ' ';
    return s;
}();

TEST(WordsTest, LeftPartAndUpperCase)
{
    EXPECT_EQ(S(LeftPart(T("ABCDEF"), 3)), "ABC");
    EXPECT_EQ(S(LeftPart(T("ABC"), 0)), "");
    EXPECT_EQ(S(LeftPart(T("ABC"), 9)), "ABC");
    EXPECT_EQ(S(LeftPart(T(""), 3)), "");
    EXPECT_EQ(S(UpperCase(T("i7abc-1 z{"))), "I7ABC-1 Z{");
    // The backquote and the brace are the neighbours of a and z, so a range one too wide would
    // change them; bytes above 0x7F stay as they are.
    EXPECT_EQ(S(UpperCase(T("`az{\xe0\xff@"))), "`AZ{\xe0\xff@");
    EXPECT_EQ(S(UpperCase(T(""))), "");
}

// Start and Position count characters from 1 and N counts words from 1; a Position of 0 means that
// there is no such word.
struct PositionCase : table::Row {
    std::string Text;
    int Start, N, Position;
};

// From position 4 of "HELLO WORLD" the rest "LO" is word 1, at 4, and WORLD is word 2, at 7.
const std::vector<PositionCase> Positions = {
    {"first_word", "  ABC  DEF", 1, 1, 3},
    {"second_word", "  ABC  DEF", 1, 2, 8},
    {"third_of_two", "  ABC  DEF", 1, 3, 0},
    {"word_0", "  ABC  DEF", 1, 0, 0},
    {"only_spaces", "   ", 1, 1, 0},
    {"third_of_two_with_a_space_behind", "A B ", 1, 3, 0},
    {"start_inside_a_word", "HELLO WORLD", 4, 1, 4},  // a start inside a word counts its rest
    {"start_on_a_space", "HELLO WORLD", 6, 1, 7},
    {"start_inside_a_word_second", "HELLO WORLD", 4, 2, 7},
    {"start_on_the_last_character", "HELLO WORLD", 11, 1, 11},  // a start on the last character
    {"one_letter", "A", 1, 1, 1},
    {"start_beyond_the_end", "HELLO WORLD", 12, 1, 0},
    {"start_0", "HELLO WORLD", 0, 2, 7},  // a start of 0 counts from 1
    {"empty_text", "", 1, 1, 0},
    {"tab_no_separator", "A\tB C", 1, 2, 5},       // the tab is no separator
    {"word_128_of_255", Alternating, 1, 128, 255},
    {"word_129_of_255", Alternating, 1, 129, 0},
    {"one_word_of_255", std::string(255, 'L'), 1, 1, 1},
    {"second_of_one_word_of_255", std::string(255, 'L'), 1, 2, 0},
    {"255_spaces", std::string(255, ' '), 1, 1, 0},
};

using WordPositionTest = table::Of<::testing::Test, PositionCase>;

TEST_P(WordPositionTest, NthWordPosAndWordPos)
{
    const PositionCase &c = GetParam();
    EXPECT_EQ(NthWordPos(T(c.Text), c.Start, c.N), c.Position);
    // WordPos takes no start, so only the rows that start at 1 can be held against it.
    if (c.Start == 1 && c.N <= 255) {
        EXPECT_EQ(WordPos(T(c.Text), c.N), c.Position);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, WordPositionTest, ::testing::ValuesIn(Positions), table::RowName());

TEST(WordsTest, WordCount)
{
    EXPECT_EQ(WordCount(T("")), 0);
    EXPECT_EQ(WordCount(T("   ")), 0);
    EXPECT_EQ(WordCount(T(" A  B C ")), 3);
    EXPECT_EQ(WordCount(T("A\tB")), 1);
    // Control characters belong to words just as letters do: only the space separates, so CR, LF
    // and 0x01 make one word.
    EXPECT_EQ(WordCount(T("\r\n\x01")), 1);
    EXPECT_EQ(WordCount(T(Alternating)), 128);
    EXPECT_EQ(WordCount(T(std::string(255, 'L'))), 1);
}

// Five words, with spaces of different widths before, between and behind them.
const std::string Line = "  I7ABC   0  1  ECHO HI  ";

struct ExtractCase : table::Row {
    std::string Text;
    int First, Count;
    std::string Words;
};

// Spaces behind the text's last word come along when that word is taken: words 4 and 5 of Line
// give "ECHO HI  ", but word 3 alone gives "1" without the spaces that follow it.
const std::vector<ExtractCase> Extracts = {
    {"first", Line, 1, 1, "I7ABC"},
    {"second", Line, 2, 1, "0"},
    {"third", Line, 3, 1, "1"},
    {"last_two_with_trailing_spaces", Line, 4, 2, "ECHO HI  "},
    {"last_with_trailing_spaces", Line, 5, 1, "HI  "},
    {"count_beyond_the_last", Line, 5, 9, "HI  "},
    {"first_beyond_the_last", Line, 6, 1, ""},
    {"inner_spacing", "A  B  C", 1, 2, "A  B"},
    {"inner_spacing_in_the_middle", " A  B   C    D ", 2, 2, "B   C"},
    {"first_0", "A B", 0, 1, ""},
    {"count_0", "A B", 1, 0, ""},
    {"count_255", "A B ", 1, 255, "A B "},
    {"tab_no_separator", "A\tB C", 1, 1, "A\tB"},
    {"selector_with_its_space", "@@ 12 ", 2, 1, "12 "},
    {"empty_text", "", 1, 1, ""},
    {"one_word_of_255", std::string(255, 'L'), 1, 1, std::string(255, 'L')},
    {"word_128_of_255", Alternating, 128, 1, "A"},
};

using ExtractWordsTest = table::Of<::testing::Test, ExtractCase>;

TEST_P(ExtractWordsTest, KeepsInnerSpacingAndTrailingSpaces)
{
    const ExtractCase &c = GetParam();
    EXPECT_EQ(S(ExtractWords(T(c.Text), c.First, c.Count)), c.Words);
}

INSTANTIATE_TEST_SUITE_P(Words, ExtractWordsTest, ::testing::ValuesIn(Extracts), table::RowName());

// WordAt walks from word to word by position, while ExtractWords finds each by its number; both
// must give the same words.
TEST(WordsTest, WalkingWordsAtGivesWhatExtractWordsGives)
{
    for (const std::string &text :
         {std::string("  I7ABC   0  1  ECHO HI  "), std::string("A"), std::string("A "), std::string("   "),
          std::string(""), std::string("a\tb  c"), Alternating, std::string(255, 'L'), std::string(254, ' ') + "Z"}) {
        SCOPED_TRACE("'" + text + "'");
        // For a text without words this is 0, and the walk then has to give empty words and stay
        // at 0.
        int at = WordPos(T(text), 1);
        // Going on to 130 passes the 128 words of Alternating, so steps behind the last word are
        // checked as well.
        for (int n = 1; n <= 130; ++n) {
            int expectedNext = WordPos(T(text), n + 1);
            // The call reads the word at this position and moves the position on to the next word,
            // which the following line compares.
            ASSERT_EQ(S(WordAt(T(text), at, at)), S(ExtractWords(T(text), n, 1)));
            ASSERT_EQ(at, n + 1 <= 255 ? expectedNext : 0) << n;
        }
    }
}

}  // namespace
