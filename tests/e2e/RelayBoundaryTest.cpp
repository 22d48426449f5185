// The limits of the fast paths of a run, end to end against the plain
// models: the relay's sweep, which looks at the command file in blocks of
// 16 and takes many lines at a time, and the configuration reader, which
// fills only the caller's slots.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "ExceptionLines.h"
#include "Messages.h"
#include "Reference.h"
#include "RunCase.h"
#include "Table.h"

namespace {

using reference::Relayed;

std::string X(std::size_t n)
{
    return std::string(n, 'x');
}

// Callers whose values are plain, empty, as long as a block and one longer,
// longer than any block, hold an ampersand or a comma.
const std::vector<std::vector<std::string>> Callers = {
    {"I7ABC-1", "5", "0", "12", "ALL", "X"},
    {"I7ABC-1", "5", "0", "12"},
    {"I7ABC-1", "5", "0", "12", std::string(16, 'a'), std::string(17, 'b'), "c"},
    {"I7ABC-1", "5", "0", "12", std::string(100, 'l'), "m"},
    {"I7ABC-1", "5", "0", "12", "v&2", "&1", "a,b"},
    {"I7ABC-1", "5", "0", "12", "q", "r", "s", "t", "u"},
};

struct SweepCase : table::Row {
    std::string Lines;
};

// Lines with a mark where the sweep's blocks meet; each runs behind a first
// line of every length from 0 to 17, so that its marks fall on every place
// of a block, and then, many times over, behind a first line of every
// length from 0 to 33, so that a sweep that takes many lines at a time
// meets their marks on every place of a block or of two.
const SweepCase SweepCases[] = {
    {{"token_across_blocks"}, "ab&1cd,&2\r\nef&3\r\n"},
    {{"CR_LF"}, "abc\r\nde\r\n"},
    {{"CR_alone"}, "abc\rde\rf\r"},
    {{"comma_then_CR"}, "a,\r\n,\r\n"},
    {{"ampersand_before_CR"}, "ab&\r\n&\r&"},
    {{"ampersand_before_other_digits"}, "&6&0&9&5x\r\n"},
    {{"ampersand_pairs"}, "A&&1B,&2\r\n&&\r\n"},
    {{"marks_in_a_row"}, ",,&1&2,&3&4&5,\r\n"},
    {{"empty_lines"}, "\r\n\r\n\r\r\n"},
    {{"LF_CR_inside"}, "a\n\rb,\n\r\r\n"},
    {{"NUL_and_high_bytes"}, std::string("a\0&1\0,\xff\r\n", 9)},
    {{"254_with_tokens"}, X(250) + "&1&2\r\n"},
    {{"255_with_a_comma"}, X(253) + ",&1\r\n"},
    {{"256_is_cut"}, X(254) + "&1\r\nnext\r\n"},
    {{"comma_at_255"}, X(254) + ",\r\n"},
    {{"passes_that_fit_only_in_their_order"}, X(205) + "&1&2&1\r\n" + X(189) + "&1&2&1\r\n"},
    {{"a_later_pass_shrinks_what_an_earlier_one_grew"}, X(240) + "&1&2&2&2\r\n"},
    {{"Ctrl_Z_in_a_line"}, "abc,&1\r\nde" + FileEndOfText + "f,&2\r\n"},
    {{"tokens_filling_a_span"}, "&1&1&1&1&1&1&1&1&1&1&1&1&1&1&1&1\r\n"},
    {{"tokens_filling_a_span_but_one"}, "&2&2&2&2&2&2&2&2&2&2&2&2&2&2&2x\r\n"},
    {{"commas_filling_a_span"}, std::string(32, ',') + "\r\n" + std::string(31, ',') + "\r\n"},
    {{"line_ends_in_a_row"}, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
    {{"line_end_then_LF_CR"}, "ab\r\n\n\r,&1\r\n"},
    {{"double_ampersand_after_a_line_end"}, "x&1\r\n&&1,&2\r\n"},
    {{"long_line_of_tokens"}, X(150) + "&1&2&3&4&5,&1&2&3&4&5,&1&2\r\n"},
};

class RelayOutputTest : public ProgramTestWithFile {
protected:
    RelayOutputTest()
        : ProgramTestWithFile("PG.CFG", [](const std::string &) { return ConfigText("./", "./", "2", "0"); })
    {
    }
};

using SweepBoundaryTest = table::Of<RelayOutputTest, SweepCase>;

TEST_P(SweepBoundaryTest, RelayGivesWhatThePassesGive)
{
    for (std::size_t front = 0; front <= 17; ++front) {
        SCOPED_TRACE("first line of " + std::to_string(front));
        std::string file = std::string(front, 'p') + "\r\n" + GetParam().Lines + "last,&1\r\n";
        Write("PG.CMD", file);
        for (const auto &caller : Callers)
            EXPECT_RUN(Run(caller), Relayed(file, caller), 3);
    }
    std::string lines;
    while (lines.size() < 400)
        lines += GetParam().Lines;
    for (std::size_t front = 0; front <= 33; ++front) {
        SCOPED_TRACE("many times, first line of " + std::to_string(front));
        std::string file = std::string(front, 'p') + "\r\n" + lines + "last,&1\r\n";
        Write("PG.CMD", file);
        for (const auto &caller : Callers)
            EXPECT_RUN(Run(caller), Relayed(file, caller), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Relay, SweepBoundaryTest, ::testing::ValuesIn(SweepCases), table::RowName());

// A plain last line, whose CR LF the sweep passes over as plain bytes,
// ending at every place of a block, the LF alone in the next one too.
TEST_F(RelayOutputTest, PlainLastLineEndsAtEveryPlaceOfABlock)
{
    for (std::size_t length = 0; length <= 33; ++length) {
        SCOPED_TRACE("last line of " + std::to_string(length));
        std::string file = "a,&1\r\n" + X(length) + "\r\n";
        Write("PG.CMD", file);
        for (const auto &caller : Callers)
            EXPECT_RUN(Run(caller), Relayed(file, caller), 3);
    }
}

// Many lines in one sweep: their output reaches the end of the 64 KiB output
// buffer at every line length, and the read buffer's end as well.
TEST_F(RelayOutputTest, LinesFillTheBuffersAtEveryLength)
{
    std::string file;
    for (int n = 0; file.size() < 300 * 1024; ++n) {
        std::size_t length = static_cast<std::size_t>(n * 37 % 240);
        file += X(length) + (n % 3 == 0 ? ",&1" : n % 3 == 1 ? "&2&3" : "") + "\r\n";
    }
    Write("PG.CMD", file);
    for (const auto &caller : Callers)
        EXPECT_RUN(Run(caller), Relayed(file, caller), 3);
}

// The configuration read for one caller: only the caller's slots are
// filled, so every way a line can give the caller's Call, or nearly, is a
// row. The command file says "R" when no slot acts.
struct CallerCase : table::Row {
    std::vector<std::string> Exceptions;
    std::string Caller;
    std::string Output;
    int Status;
};

const std::string Relay = "R\r\n";

const CallerCase CallerCases[] = {
    {{"word_as_long_as_the_key"}, {"I7ABC 1 0 hello"}, "I7ABC-1", "hello\r\n", 0},
    {{"lower_case_word"}, {"i7abc 1 1 hello"}, "I7ABC-1", "hello\r\n", 1},
    {{"lower_case_caller"}, {"I7ABC 1 0 hello"}, "i7abc-9", "hello\r\n", 0},
    {{"spaces_in_front_of_the_word"}, {"   I7ABC 1 0 hello"}, "I7ABC-1", "hello\r\n", 0},
    {{"word_longer_than_a_key_of_five"}, {"I7ABCD 1 0 hello"}, "I7ABC-1", Relay, 3},
    {{"word_shorter_than_the_key"}, {"I7AB 1 0 hello"}, "I7ABC-1", Relay, 3},
    {{"word_cut_to_a_key_of_six"}, {"IK7ABCD 1 0 hello"}, "IK7ABCX-1", "hello\r\n", 0},
    {{"word_of_six__caller_of_seven"}, {"IK7ABC 1 0 hello"}, "IK7ABCD-2", "hello\r\n", 0},
    {{"tab_inside_the_word"}, {"I7ABC\t1 0 hello"}, "I7ABC-1", Relay, 3},
    {{"last_word_with_spaces_behind"}, {"I7ABC  "}, "I7ABC-1", Relay, 3},
    {{"last_word_of_six_with_spaces_behind"}, {"IK7ABC  "}, "IK7ABC-1", "Sottoprogramma PG non trovato !!!\r\n", 0},
    {{"word_and_action_alone"}, {"I7ABC 1"}, "I7ABC-1", "I7ABC 1\r\n", 0},
    {{"three_words"}, {"I7ABC 1 1"}, "I7ABC-1", "I7ABC 1 1\r\n", 1},
    {{"first_of_two_decides"}, {"I7ABC 9 0 x", "I7ABC 1 0 y"}, "I7ABC-1", Relay, 3},
    {{"later_slot_of_the_caller"}, {"DL1AA 1 0 a", "I7ABC 2 0 b,&1"}, "I7ABC-1", CrLf({"b" + CommaBreak + "ALL"}), 3},
    {{"caller_in_the_last_slot"}, With(Others(ExceptionCapacity - 1), "I7ABC 1 0 last"), "I7ABC-1", CrLf({"last"}), 0},
    {{"caller_one_slot_past_the_table"}, With(Others(ExceptionCapacity), "I7ABC 1 0 past"), "I7ABC-1", TooMany, 0},
    {{"whole_line_cut_at_250"}, {"I7ABC 1 " + X(250)}, "I7ABC-1", "I7ABC 1 " + X(242) + "\r\n", 0},
    {{"line_cut_at_255"}, {"I7ABC 1 0 " + X(240) + "yyyyyyyyyy"}, "I7ABC-1", X(240) + "yyyyy\r\n", 0},
    {{"empty_key"}, {"I7ABC 1 0 x", ""}, "-1", Relay, 3},
    {{"lines_that_begin_as_the_key_does"}, {"I7ABD 1 0 a", "i7ab 1 0 b", "I7ABCD 1 0 c", "I7ABC 1 0 d"}, "I7ABC-1",
     "d\r\n", 0},
    {{"callers_line_behind_a_long_line"}, {"DL1AA 1 0 " + X(300), "I7ABC 1 0 d"}, "I7ABC-1", "d\r\n", 0},
    {{"dash_line_that_is_no_terminator"}, {"-- x", "I7ABC 1 0 d"}, "I7ABC-1", "d\r\n", 0},
    {{"CR_alone_between_lines"}, {"DL1AA 1 0 a\rI7ABC 1 0 d"}, "I7ABC-1", "d\r\n", 0},
    {{"LF_alone_in_front_of_the_word"}, {"\nI7ABC 1 0 d"}, "I7ABC-1", Relay, 3},
    {{"Ctrl_Z_in_front_of_the_callers_line"}, {"DL1AA 1 0 a" + FileEndOfText, "I7ABC 1 0 d"}, "I7ABC-1", TooMany, 0},
};

using CallerSlotTest = table::Of<ProgramTest, CallerCase>;

TEST_P(CallerSlotTest, OnlyTheCallersSlotsDecide)
{
    const CallerCase &c = GetParam();
    std::string exceptions;
    for (const std::string &line : c.Exceptions)
        exceptions += line + "\r\n";
    std::string config = ConfigText("./", "./", "2", "0");
    config.insert(config.size() - std::string("-----\r\n").size(), exceptions);
    Write("PG.CMD", "R\r\n");
    // Once with the file short, once with comment lines in front of its
    // first value line so that the exception lines lie across the end of
    // the 128 KiB read buffer.
    for (std::size_t front : {std::size_t{0}, std::size_t{128 * 1024 - 100}}) {
        SCOPED_TRACE("comments in front: " + std::to_string(front));
        std::string comments;
        while (comments.size() + 64 < front)
            comments += "#" + X(61) + "\r\n";
        if (front > 0)
            comments += "#" + X(front - comments.size() - 3) + "\r\n";
        Write("PG.CFG", comments + config);
        EXPECT_RUN(Run({c.Caller, "5", "0", "12", "ALL"}), c.Output, c.Status);
    }
}

INSTANTIATE_TEST_SUITE_P(Configuration, CallerSlotTest, ::testing::ValuesIn(CallerCases), table::RowName());

}  // namespace
