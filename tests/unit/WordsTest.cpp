// The word utilities, on the cases where a scan with an off-by-one or a
// wrong notion of a separator goes wrong.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "TestText.h"
#include "text/Words.h"

namespace {

// 255 characters of the form "A A ... A": 128 words.
const std::string Alternating = [] {
    std::string s;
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
    EXPECT_EQ(S(UpperCase(T("`az{\xe0\xff@"))), "`AZ{\xe0\xff@");
    EXPECT_EQ(S(UpperCase(T(""))), "");
}

TEST(WordsTest, WordPositions)
{
    struct Case {
        std::string Text;
        int Start, N, Position;
    };
    for (const Case &c : std::vector<Case>{
             {"  ABC  DEF", 1, 1, 3},
             {"  ABC  DEF", 1, 2, 8},
             {"  ABC  DEF", 1, 3, 0},
             {"  ABC  DEF", 1, 0, 0},
             {"   ", 1, 1, 0},
             {"A B ", 1, 3, 0},
             {"HELLO WORLD", 4, 1, 4},  // a start inside a word counts its rest
             {"HELLO WORLD", 6, 1, 7},
             {"HELLO WORLD", 4, 2, 7},
             {"HELLO WORLD", 11, 1, 11},  // a start on the last character
             {"A", 1, 1, 1},
             {"HELLO WORLD", 12, 1, 0},
             {"HELLO WORLD", 0, 2, 7},  // a start of 0 counts from 1
             {"", 1, 1, 0},
             {"A\tB C", 1, 2, 5},       // the tab is no separator
             {Alternating, 1, 128, 255},
             {Alternating, 1, 129, 0},
             {std::string(255, 'L'), 1, 1, 1},
             {std::string(255, 'L'), 1, 2, 0},
             {std::string(255, ' '), 1, 1, 0},
         }) {
        SCOPED_TRACE("'" + c.Text + "' " + std::to_string(c.Start) + " " + std::to_string(c.N));
        EXPECT_EQ(NthWordPos(T(c.Text), c.Start, c.N), c.Position);
        if (c.Start == 1 && c.N <= 255) {
            EXPECT_EQ(WordPos(T(c.Text), c.N), c.Position);
        }
    }
}

TEST(WordsTest, WordCount)
{
    EXPECT_EQ(WordCount(T("")), 0);
    EXPECT_EQ(WordCount(T("   ")), 0);
    EXPECT_EQ(WordCount(T(" A  B C ")), 3);
    EXPECT_EQ(WordCount(T("A\tB")), 1);
    EXPECT_EQ(WordCount(T("\r\n\x01")), 1);
    EXPECT_EQ(WordCount(T(Alternating)), 128);
    EXPECT_EQ(WordCount(T(std::string(255, 'L'))), 1);
}

TEST(WordsTest, ExtractWordsKeepsInnerSpacingAndTrailingSpaces)
{
    const std::string line = "  I7ABC   0  1  ECHO HI  ";
    struct Case {
        std::string Text;
        int First, Count;
        std::string Words;
    };
    for (const Case &c : std::vector<Case>{
             {line, 1, 1, "I7ABC"},
             {line, 2, 1, "0"},
             {line, 3, 1, "1"},
             {line, 4, 2, "ECHO HI  "},
             {line, 5, 1, "HI  "},
             {line, 5, 9, "HI  "},
             {line, 6, 1, ""},
             {"A  B  C", 1, 2, "A  B"},
             {" A  B   C    D ", 2, 2, "B   C"},
             {"A B", 0, 1, ""},
             {"A B", 1, 0, ""},
             {"A B ", 1, 255, "A B "},
             {"A\tB C", 1, 1, "A\tB"},
             {"@@ 12 ", 2, 1, "12 "},
             {"", 1, 1, ""},
             {std::string(255, 'L'), 1, 1, std::string(255, 'L')},
             {Alternating, 128, 1, "A"},
         }) {
        SCOPED_TRACE("'" + c.Text + "' " + std::to_string(c.First) + " " + std::to_string(c.Count));
        EXPECT_EQ(S(ExtractWords(T(c.Text), c.First, c.Count)), c.Words);
    }
}

TEST(WordsTest, WalkingWordsAtGivesWhatExtractWordsGives)
{
    for (const std::string &text :
         {std::string("  I7ABC   0  1  ECHO HI  "), std::string("A"), std::string("A "), std::string("   "),
          std::string(""), std::string("a\tb  c"), Alternating, std::string(255, 'L'), std::string(254, ' ') + "Z"}) {
        SCOPED_TRACE("'" + text + "'");
        int at = WordPos(T(text), 1);
        for (int n = 1; n <= 130; ++n) {
            int expectedNext = WordPos(T(text), n + 1);
            ASSERT_EQ(S(WordAt(T(text), at, at)), S(ExtractWords(T(text), n, 1)));
            ASSERT_EQ(at, n + 1 <= 255 ? expectedNext : 0) << n;
        }
    }
}

}  // namespace
