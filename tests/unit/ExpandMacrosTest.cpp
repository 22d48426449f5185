// ExpandMacros on the cases that catch real faults: the search again from
// the start after each replacement, the value that holds its own token, the
// 255 cut, and missing arguments.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Reference.h"
#include "Table.h"
#include "TestText.h"
#include "actions/ExpandMacros.h"

namespace {

// The values of "&1" to "&5": those given, then empty ones.
Text255 MacroTexts[MacroCount];

void SetMacroValues(std::vector<std::string> values)
{
    for (int k = 0; k < MacroCount; ++k)
        MacroTexts[k] = T(k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : "");
}

MacroValues TakenValues()
{
    const Text255 *texts[MacroCount];
    for (int k = 0; k < MacroCount; ++k)
        texts[k] = &MacroTexts[k];
    return TakeMacroValues(texts);
}

std::string Expanded(const std::string &text)
{
    Text255 line = T(text);
    ExpandMacros(line, TakenValues());
    return S(line);
}

const std::string X250(250, 'x');

struct ExpandCase : table::Row {
    std::vector<std::string> Values;  // arguments 5 to 9
    std::string Text;
    std::string Result;
};

const std::vector<ExpandCase> ExpandCases = {
    {"plain_text", {"ALL"}, "plain text", "plain text"},
    {"commas", {}, "A,B,C", "A" + CommaBreak + "B" + CommaBreak + "C"},
    {"comma_at_the_end", {}, "A,", "A" + CommaBreak},
    {"commas_alone", {}, ",,", CommaBreak + CommaBreak},
    {"token_twice", {"ALL"}, "&1 x &1", "ALL x ALL"},
    {"tokens_side_by_side", {"a"}, "&1&1", "aa"},
    {"two_tokens", {"a", "b"}, "&1&2", "ab"},
    {"digit_behind_a_token", {"a"}, "&10", "a0"},
    {"ampersand_in_front", {"q"}, "&&1", "&q"},
    // An occurrence formed with the characters around an insertion.
    {"token_formed_around_an_insertion", {"1x"}, "&&1", "1xx"},
    {"missing_value_forms_none", {}, "&&11", ""},
    {"no_tokens", {}, "& &0 &6 & 1 &a &", "& &0 &6 & 1 &a &"},
    {"missing_values", {}, "PB &1 &2", "PB  "},
    {"comma_in_a_value", {"A,B"}, "&1", "A,B"},
    // Later passes fill tokens that earlier values brought in.
    {"later_pass_fills_a_token_of_a_value", {"&2", "X"}, "&1", "X"},
    {"earlier_pass_leaves_a_token_of_a_value", {"x", "&1"}, "&2", "&1"},
    {"value_with_its_own_token", {"x&1y"}, "a&1b&1", "ax&1ybx&1y"},
    {"value_of_its_own_token", {"&1"}, "&1&1", "&1&1"},
    {"value_forms_a_token_again", {"1&"}, "&&1", "1&&"},  // no own token: "&" + "1&" forms one again
    {"empty_values_between", {"ALL", "", "", "", "five"}, "&5&4&3&2&1", "fiveALL"},
};

using ExpandMacrosCaseTest = table::Of<::testing::Test, ExpandCase>;

TEST_P(ExpandMacrosCaseTest, Expands)
{
    const ExpandCase &c = GetParam();
    SetMacroValues(c.Values);
    EXPECT_EQ(Expanded(c.Text), c.Result);
}

INSTANTIATE_TEST_SUITE_P(ExpandMacros, ExpandMacrosCaseTest, ::testing::ValuesIn(ExpandCases), table::RowName());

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
    ExpandMacros(line, TakenValues());
    EXPECT_EQ(S(line), "ABCD" + std::string(249, 'x'));

    SetMacroValues({});
    EXPECT_EQ(Expanded(std::string(100, 'a') + "," + std::string(154, 'b')),
              std::string(100, 'a') + CommaBreak + std::string(153, 'b'));
    // A comma as the 255th character keeps only the first byte of its break.
    EXPECT_EQ(Expanded(std::string(254, 'a') + ","), std::string(254, 'a') + CommaBreak.substr(0, 1));
    EXPECT_EQ(Expanded(std::string(200, 'a') + "," + std::string(54, 'b') + ","),
              std::string(200, 'a') + CommaBreak + std::string(53, 'b'));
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
    const std::string alphabet = "&&&" + MacroDigits() + ",,x";
    auto randomText = [&](std::size_t most) {
        std::string text(random() % (most + 1), ' ');
        for (char &c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 200000; ++round) {
        std::vector<std::string> values;
        for (int k = 0, count = static_cast<int>(random() % (MacroCount + 1)); k < count; ++k) {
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
struct SweepCase : table::Row {
    std::string Text;
    std::vector<std::string> Values;
    bool Swept;  // whether one sweep can stand for the passes
};

const std::string V16(16, 'v');
const std::string V17(17, 'w');

std::string x(std::size_t n)
{
    return std::string(n, 'x');
}

std::string Tokens(const std::string &token, int count)
{
    std::string tokens;
    for (int k = 0; k < count; ++k)
        tokens += token;
    return tokens;
}

const std::vector<SweepCase> SweepCases = {
    {"plain_254", x(254), {}, true},
    {"plain_255", x(255), {}, true},
    {"comma_at_254_of_254", x(253) + ",", {}, true},
    {"comma_at_254_of_255", x(253) + ",x", {}, false},
    {"comma_at_255", x(254) + ",", {}, false},
    {"two_commas_at_253_and_254", x(252) + ",,", {}, false},
    {"token_at_the_end_of_255", x(253) + "&1", {"ab"}, true},
    {"token_at_the_end_of_255_value_of_3", x(253) + "&1", {"abc"}, false},
    {"ampersand_at_255", x(254) + "&", {"abc"}, true},
    {"double_ampersand", "A&&1B", {"1x"}, false},
    {"double_ampersand_alone", "&&", {}, false},
    {"ampersand_in_a_value", "A&1B", {"x&2"}, false},
    {"ampersand_in_a_value_not_used", "A&2B", {"x&2", "y"}, true},
    {"value_of_16", "SP &1,&1 &2", {V16, V16}, true},
    {"value_of_17", "SP &1,&1 &2", {V17, V17}, true},
    {"values_of_17_and_16_fill_to_255", x(255 - 2 * 17 - 16) + "&1&2&1", {V17, V16}, true},
    {"values_of_17_fill_to_255", x(204) + "&1&1&1", {V17}, true},
    {"values_of_17_fill_to_256", x(205) + "&1&1&1", {V17}, false},
    {"later_pass_shrinks_what_an_earlier_grew", x(240) + "&1&2&2&2", {V16}, false},
    {"comma_pass_cuts_then_empty_values_shrink", x(250) + "&1&2,", {}, false},
    {"empty_values_shrink_it", x(249) + "&1&2,", {}, true},
    {"growth_of_pass_1_and_2_to_255", x(200) + ",,,,,&1", {x(45)}, true},
    {"growth_of_pass_1_and_2_to_256", x(200) + ",,,,,&1", {x(46)}, false},
    {"digits_behind_a_token", "&10&55&6&0&", {"a", "b", "c", "d", "e"}, true},
    {"ctrl_z_and_cr_pass_as_bytes", "A\x1a\rB,&1", {"v"}, true},
    // A line's output and half its length for each byte a value is shorter
    // than its token bound every pass: within 255 at once, else counted.
    {"bound_of_the_passes_just_within_255", x(126) + ",", {}, true},
    {"bound_of_the_passes_just_past_255", x(127) + ",", {}, true},
    {"empty_tokens_bring_the_comma_pass_to_255", ",x" + Tokens("&1", 126), {}, true},
    {"empty_tokens_bring_the_comma_pass_to_256", "," + Tokens("&1", 127), {}, false},
    {"values_of_one_shrink_it_to_fit", x(251) + "&1&1", {"a"}, true},
    {"values_of_one_after_a_comma_at_256", x(250) + ",&1&1", {"a"}, false},
    // Values of 5 let a block of 16 go without a check for each mark while
    // the line's output at its start is at most 255 - 41.
    {"block_at_its_bound", "&1&1" + x(204) + Tokens("&1", 8), {"abcde"}, true},
    {"block_one_past_its_bound", "&1&1," + x(203) + Tokens("&1", 8), {"abcde"}, true},
    {"block_one_past_its_bound_to_256", "&1&1,," + x(202) + Tokens("&1", 8), {"abcde"}, false},
    {"tokens_of_16_fill_to_255", x(15) + Tokens("&1", 15), {V16}, true},
    {"tokens_of_16_fill_to_256", x(16) + Tokens("&1", 15), {V16}, false},
};

using OneSweepTest = table::Of<::testing::Test, SweepCase>;

TEST_P(OneSweepTest, GivesWhatThePassesGive)
{
    const SweepCase &c = GetParam();
    SetMacroValues(c.Values);
    std::string expected = reference::ExpandMacros(c.Text, c.Values);
    unsigned char out[TextCapacity];
    int done = ExpandInOneSweep(reinterpret_cast<const unsigned char *>(c.Text.data()),
                                static_cast<int>(c.Text.size()), TakenValues(), out);
    EXPECT_EQ(done >= 0, c.Swept);
    if (done >= 0) {
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(out), static_cast<std::size_t>(done)), expected);
    }
    EXPECT_EQ(Expanded(c.Text), expected);
}

INSTANTIATE_TEST_SUITE_P(ExpandMacros, OneSweepTest, ::testing::ValuesIn(SweepCases), table::RowName());

// The sweep over lines takes a line only while the output has room for the
// longest line it may give: with one byte less from the start it takes none.
TEST(SweepOfLinesTest, TakesNoLineWithoutRoomForOne)
{
    SetMacroValues({"ALL"});
    std::string text = "SP &1,B\r\nNEXT\r\n" + std::string(32, '\0');
    const unsigned char *chars = reinterpret_cast<const unsigned char *>(text.data());
    static unsigned char out[SweptLineRoom];
    std::size_t written = 99;
    EXPECT_EQ(ExpandLinesInOneSweep(chars, chars + 15, TakenValues(), out, SweptLineRoom - 1, written), 0u);
    EXPECT_EQ(written, 0u);
    std::size_t taken = ExpandLinesInOneSweep(chars, chars + 15, TakenValues(), out, SweptLineRoom, written);
    EXPECT_EQ(taken, 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(out), written), "SP ALL" + CommaBreak + "B" + LineEnd);
}

// A line whose tokens of a value of 16 bring its output past 255 within
// its first 48 bytes, followed by 205 plain ones: the sweep gives it up
// within its room, whichever place of a block it begins at, with just the
// room for a line left behind the line in front of it (a block that went
// without its check at an output of more than 255 - 129 would write up to
// 591 bytes).
TEST(SweepOfLinesTest, LineThatGrowsPastItsRoomIsGivenUpWithinIt)
{
    SetMacroValues({std::string(16, 'v')});
    for (std::size_t front = 0; front <= 16; ++front) {
        SCOPED_TRACE("first line of " + std::to_string(front));
        std::string lines = x(front) + "\r\n" + Tokens("&1", 15) + "xx" + Tokens("&1", 8) + x(205) + "\r\n";
        std::vector<unsigned char> input(lines.begin(), lines.end());
        input.resize(input.size() + 64, 0);
        constexpr std::size_t Guard = 2048;
        std::size_t room = front + 2 + SweptLineRoom;
        std::vector<unsigned char> out(room + Guard, 0xEE);
        std::size_t written = 0;
        std::size_t taken = ExpandLinesInOneSweep(input.data(), input.data() + lines.size() - 1, TakenValues(),
                                                  out.data(), room, written);
        EXPECT_EQ(taken, front + 2);
        EXPECT_EQ(written, front + 2);
        EXPECT_EQ(std::vector<unsigned char>(out.begin() + static_cast<std::ptrdiff_t>(room), out.end()),
                  std::vector<unsigned char>(Guard, 0xEE));
    }
}

// Lines of tokens of a value of 16, near the most that 32 bytes can grow,
// lines of commas and plain lines (whose CR LF the sweep passes over as
// plain bytes): at every room from the least on, the sweep writes only
// within its room, takes whole lines and gives what the passes give.
TEST(SweepOfLinesTest, StaysWithinItsRoomAndTakesWholeLines)
{
    const std::string value(16, 'v');
    SetMacroValues({value, "ab"});
    std::string tokens;
    for (int k = 0; k < 14; ++k)
        tokens += "&1";
    std::string lines;
    for (int n = 0; lines.size() < 4000; ++n) {
        std::string line = n % 3 == 0   ? std::string(n % 15, 'x') + tokens
                           : n % 3 == 1 ? std::string(n % 23, ',') + "&2"
                                        : tokens + "&1";
        lines += line + "\r\n";
        if (n % 5 == 4)
            lines += std::string(static_cast<std::size_t>(n % 37), 'p') + "\r\n";
    }
    std::vector<unsigned char> input(lines.begin(), lines.end());
    input.resize(input.size() + 64, 0);
    const unsigned char *limit = input.data() + lines.size() - 1;
    constexpr std::size_t Guard = 64;
    std::vector<unsigned char> out;
    for (std::size_t room = SweptLineRoom; room < SweptLineRoom + 700; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        out.assign(room + Guard, 0xEE);
        std::size_t written = 0;
        std::size_t taken = ExpandLinesInOneSweep(input.data(), limit, TakenValues(), out.data(), room, written);
        ASSERT_LE(written, room);
        ASSERT_EQ(std::vector<unsigned char>(out.begin() + static_cast<std::ptrdiff_t>(room), out.end()),
                  std::vector<unsigned char>(Guard, 0xEE));
        ASSERT_GT(taken, 0u);
        ASSERT_EQ(lines.substr(taken - 2, 2), "\r\n");
        std::string relayed = reference::Relayed(lines.substr(0, taken), {"", "", "", "", value, "ab"});
        ASSERT_EQ(std::string(reinterpret_cast<const char *>(out.data()), written), relayed);
    }
}

}  // namespace
