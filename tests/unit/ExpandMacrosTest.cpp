// ExpandMacros on the cases that catch real faults: the search again from
// the start after each replacement, the value that holds its own token, the
// 255 cut, and missing arguments.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Reference.h"
#include "TestText.h"
#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"
#include "platform/CommandWords.h"

namespace {

// Sets the arguments to four fixed words followed by the macro values, as
// TakeArguments takes them from the command line.
void SetMacroValues(std::vector<std::string> values)
{
    ClearArguments();
    for (const char *word : {"I7ABC-1", "5", "0", "12"})
        SplitIntoArguments(word);
    for (const std::string &value : values)
        SplitIntoArguments(value.c_str());
}

std::string Expanded(const std::string &text)
{
    Text255 line = T(text);
    ExpandMacros(line);
    return S(line);
}

const std::string X250(250, 'x');

TEST(ExpandMacrosTest, Cases)
{
    struct Case {
        std::vector<std::string> Values;  // arguments 5 to 9
        std::string Text;
        std::string Result;
    };
    for (const Case &c : std::vector<Case>{
             {{"ALL"}, "plain text", "plain text"},
             {{}, "A,B,C", "A\n\rB\n\rC"},
             {{}, "A,", "A\n\r"},
             {{}, ",,", "\n\r\n\r"},
             {{"ALL"}, "&1 x &1", "ALL x ALL"},
             {{"a"}, "&1&1", "aa"},
             {{"a", "b"}, "&1&2", "ab"},
             {{"a"}, "&10", "a0"},
             {{"q"}, "&&1", "&q"},
             // An occurrence formed with the characters around an insertion.
             {{"1x"}, "&&1", "1xx"},
             {{}, "&&11", ""},
             {{}, "& &0 &6 & 1 &a &", "& &0 &6 & 1 &a &"},
             {{}, "PB &1 &2", "PB  "},
             {{"A,B"}, "&1", "A,B"},
             // Later passes fill tokens that earlier values brought in.
             {{"&2", "X"}, "&1", "X"},
             {{"x", "&1"}, "&2", "&1"},
             {{"x&1y"}, "a&1b&1", "ax&1ybx&1y"},
             {{"&1"}, "&1&1", "&1&1"},
             {{"1&"}, "&&1", "1&&"},      // no own token: "&" + "1&" forms one again
             {{"ALL", "", "", "", "five"}, "&5&4&3&2&1", "fiveALL"},
         }) {
        SCOPED_TRACE("'" + c.Text + "'");
        SetMacroValues(c.Values);
        EXPECT_EQ(Expanded(c.Text), c.Result);
    }
}

TEST(ExpandMacrosTest, ValueThatFormsATokenWithItsNeighbour)
{
    // "&" inserted in front of "1" forms "&1" again; the value holds no
    // token, so the search starts over and takes it, until the ones run out.
    SetMacroValues({"&"});
    EXPECT_EQ(Expanded("&111"), "&");
}

TEST(ExpandMacrosTest, CutAt255AfterEveryInsertion)
{
    SetMacroValues({"ABCD"});
    std::string text = "&1&2" + X250;
    Text255 line = T(text);
    ExpandMacros(line);
    EXPECT_EQ(S(line), "ABCD" + std::string(249, 'x'));

    SetMacroValues({});
    EXPECT_EQ(Expanded(std::string(100, 'a') + "," + std::string(154, 'b')),
              std::string(100, 'a') + "\n\r" + std::string(153, 'b'));
    // A comma as the 255th character keeps only its line feed.
    EXPECT_EQ(Expanded(std::string(254, 'a') + ","), std::string(254, 'a') + "\n");
    EXPECT_EQ(Expanded(std::string(200, 'a') + "," + std::string(54, 'b') + ","),
              std::string(200, 'a') + "\n\r" + std::string(53, 'b'));
}

TEST(ExpandMacrosTest, CutSplitsTokensAndDropsThosePushedBeyondTheEnd)
{
    // The insertion pushes "&2" to positions 255 and 256: only its "&" stays.
    SetMacroValues({"XYZ", "never"});
    std::string text = "&1" + std::string(251, 'a') + "&2";
    EXPECT_EQ(Expanded(text), "XYZ" + std::string(251, 'a') + "&");
    // Pushed wholly beyond the end: gone, not replaced.
    SetMacroValues({"XYZW", "never"});
    EXPECT_EQ(Expanded(text), "XYZW" + std::string(251, 'a'));
}

TEST(ExpandMacrosTest, OwnTokenPassEndsWhenTheCutReachesTheValue)
{
    // Each "&1" becomes "&1&1"; the search goes on behind each value and
    // stops once the text is full.
    SetMacroValues({"&1&1"});
    std::string text = "&1" + std::string(250, 'z') + "&1";
    EXPECT_EQ(Expanded(text), "&1&1" + std::string(250, 'z') + "&");
    SetMacroValues({std::string(200, 'v') + "&1"});
    EXPECT_EQ(Expanded("&1&1&1"), std::string(200, 'v') + "&1" + std::string(53, 'v'));
}

TEST(ExpandMacrosTest, TextWithoutCommasOrTokensIsUnchanged)
{
    SetMacroValues({"a", "b", "c", "d", "e"});
    for (const std::string &text : {std::string(), std::string(255, '&'), std::string("\n\r\x1a\xff&"),
                                    std::string(255, '1')})
        EXPECT_EQ(Expanded(text), text);
}

TEST(ExpandMacrosTest, AgreesWithThePlainPassesOnRandomLines)
{
    std::mt19937 random(20261222);
    const std::string alphabet = "&&&12345,,x";
    auto randomText = [&](std::size_t most) {
        std::string text(random() % (most + 1), ' ');
        for (char &c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 200000; ++round) {
        std::vector<std::string> values;
        for (int k = 0, count = static_cast<int>(random() % 6); k < count; ++k) {
            // Values are words: no spaces, and now and then long ones.
            std::string value = randomText(random() % 8 == 0 ? 120 : 5);
            if (value.empty())
                value = "v";
            values.push_back(value);
        }
        std::string text = randomText(random() % 4 == 0 ? 255 : 20);
        SetMacroValues(values);
        std::string expected = reference::ExpandMacros(text, values);
        ASSERT_EQ(Expanded(text), expected) << "text '" << text << "' values " << values.size();
    }
}

// The one sweep, where it gives a result, against the plain passes, at
// every limit it guards: the 255 cut of the output and of each pass in its
// order, "&&", an ampersand in a value, values as long as a scan block and
// one longer, the comma that would reach past 255.
TEST(ExpandMacrosTest, OneSweepGivesWhatThePassesGiveAtEveryBoundary)
{
    struct Case {
        std::string Name;
        std::string Text;
        std::vector<std::string> Values;
        bool Swept;  // whether one sweep can stand for the passes
    };
    const std::string V16(16, 'v');
    const std::string V17(17, 'w');
    auto x = [](std::size_t n) { return std::string(n, 'x'); };
    for (const Case &c : std::vector<Case>{
             {"plain 254", x(254), {}, true},
             {"plain 255", x(255), {}, true},
             {"comma at 254 of 254", x(253) + ",", {}, true},
             {"comma at 254 of 255", x(253) + ",x", {}, false},
             {"comma at 255", x(254) + ",", {}, false},
             {"two commas at 253 and 254", x(252) + ",,", {}, false},
             {"token at the end of 255", x(253) + "&1", {"ab"}, true},
             {"token at the end of 255, value of 3", x(253) + "&1", {"abc"}, false},
             {"ampersand at 255", x(254) + "&", {"abc"}, true},
             {"&&", "A&&1B", {"1x"}, false},
             {"&& alone", "&&", {}, false},
             {"ampersand in a value", "A&1B", {"x&2"}, false},
             {"ampersand in a value not used", "A&2B", {"x&2", "y"}, true},
             {"value of 16", "SP &1,&1 &2", {V16, V16}, true},
             {"value of 17", "SP &1,&1 &2", {V17, V17}, true},
             {"values of 17 and 16 fill to 255", x(255 - 2 * 17 - 16) + "&1&2&1", {V17, V16}, true},
             {"values of 17 fill to 255", x(204) + "&1&1&1", {V17}, true},
             {"values of 17 fill to 256", x(205) + "&1&1&1", {V17}, false},
             {"a later pass shrinks what an earlier one grew", x(240) + "&1&2&2&2", {V16}, false},
             {"the comma pass cuts, empty values then shrink it", x(250) + "&1&2,", {}, false},
             {"empty values shrink it", x(249) + "&1&2,", {}, true},
             {"growth of pass 1 and 2 to 255", x(200) + ",,,,,&1", {x(45)}, true},
             {"growth of pass 1 and 2 to 256", x(200) + ",,,,,&1", {x(46)}, false},
             {"digits behind a token", "&10&55&6&0&", {"a", "b", "c", "d", "e"}, true},
             {"Ctrl-Z and CR pass as bytes", "A\x1a\rB,&1", {"v"}, true},
         }) {
        SCOPED_TRACE(c.Name);
        SetMacroValues(c.Values);
        std::string expected = reference::ExpandMacros(c.Text, c.Values);
        unsigned char out[TextCapacity];
        int done = ExpandInOneSweep(reinterpret_cast<const unsigned char *>(c.Text.data()),
                                    static_cast<int>(c.Text.size()), TakeMacroValues(), out);
        EXPECT_EQ(done >= 0, c.Swept);
        if (done >= 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(out), static_cast<std::size_t>(done)), expected);
        }
        EXPECT_EQ(Expanded(c.Text), expected);
    }
}

}  // namespace
