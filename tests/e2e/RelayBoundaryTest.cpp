// The limits of the fast paths of a run, end to end against the plain
// models: the relay's sweep, which looks at the command file in blocks of
// 16 and takes many lines at a time, and the configuration reader, which
// fills only the caller's slots.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "Reference.h"
#include "RunCase.h"

namespace {

std::string TestName(const std::string &name)
{
    std::string out;
    for (char c : name)
        out += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return out;
}

// What the relay writes, by the plain model of the line rules and the
// macro passes.
std::string Relayed(const std::string &file, const std::vector<std::string> &caller)
{
    std::vector<std::string> values(caller.begin() + 4, caller.end());
    reference::TextFile text{file};
    std::string output;
    while (!text.AtEnd())
        output += reference::ExpandMacros(text.ReadLine(), values) + "\r\n";
    return output;
}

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

struct SweepCase {
    std::string Name;
    std::string Lines;
};

// Lines with a mark where the sweep's blocks meet; each runs behind a first
// line of every length from 0 to 17, so that its marks fall on every place
// of a block.
const SweepCase SweepCases[] = {
    {"token across blocks", "ab&1cd,&2\r\nef&3\r\n"},
    {"CR LF", "abc\r\nde\r\n"},
    {"CR alone", "abc\rde\rf\r"},
    {"comma then CR", "a,\r\n,\r\n"},
    {"ampersand before CR", "ab&\r\n&\r&"},
    {"ampersand before other digits", "&6&0&9&5x\r\n"},
    {"ampersand pairs", "A&&1B,&2\r\n&&\r\n"},
    {"marks in a row", ",,&1&2,&3&4&5,\r\n"},
    {"empty lines", "\r\n\r\n\r\r\n"},
    {"LF CR inside", "a\n\rb,\n\r\r\n"},
    {"NUL and high bytes", std::string("a\0&1\0,\xff\r\n", 9)},
    {"254 with tokens", X(250) + "&1&2\r\n"},
    {"255 with a comma", X(253) + ",&1\r\n"},
    {"256 is cut", X(254) + "&1\r\nnext\r\n"},
    {"comma at 255", X(254) + ",\r\n"},
    {"passes that fit only in their order", X(205) + "&1&2&1\r\n" + X(189) + "&1&2&1\r\n"},
    {"a later pass shrinks what an earlier one grew", X(240) + "&1&2&2&2\r\n"},
    {"Ctrl-Z in a line", "abc,&1\r\nde\x1a" "f,&2\r\n"},
};

class SweepBoundaryTest : public ProgramTest, public ::testing::WithParamInterface<SweepCase> {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    }
};

TEST_P(SweepBoundaryTest, RelayGivesWhatThePassesGive)
{
    for (std::size_t front = 0; front <= 17; ++front) {
        SCOPED_TRACE("first line of " + std::to_string(front));
        std::string file = std::string(front, 'p') + "\r\n" + GetParam().Lines + "last,&1\r\n";
        Write("PG.CMD", file);
        for (const auto &caller : Callers)
            EXPECT_RUN(Run(caller), Relayed(file, caller), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Relay, SweepBoundaryTest, ::testing::ValuesIn(SweepCases),
                         [](const ::testing::TestParamInfo<SweepCase> &param) { return TestName(param.param.Name); });

class RelayOutputTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    }
};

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
struct CallerCase {
    std::string Name;
    std::vector<std::string> Exceptions;
    std::string Caller;
    std::string Output;
    int Status;
};

const std::string Relay = "R\r\n";

std::vector<std::string> Others(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("DL" + std::to_string(i) + "AA 1 0 other " + std::to_string(i));
    return lines;
}

std::vector<std::string> With(std::vector<std::string> lines, const std::string &line)
{
    lines.push_back(line);
    return lines;
}

const CallerCase CallerCases[] = {
    {"word as long as the key", {"I7ABC 1 0 hello"}, "I7ABC-1", "hello\r\n", 0},
    {"lower case word", {"i7abc 1 1 hello"}, "I7ABC-1", "hello\r\n", 1},
    {"lower case caller", {"I7ABC 1 0 hello"}, "i7abc-9", "hello\r\n", 0},
    {"spaces in front of the word", {"   I7ABC 1 0 hello"}, "I7ABC-1", "hello\r\n", 0},
    {"word longer than a key of five", {"I7ABCD 1 0 hello"}, "I7ABC-1", Relay, 3},
    {"word shorter than the key", {"I7AB 1 0 hello"}, "I7ABC-1", Relay, 3},
    {"word cut to a key of six", {"IK7ABCD 1 0 hello"}, "IK7ABCX-1", "hello\r\n", 0},
    {"word of six, caller of seven", {"IK7ABC 1 0 hello"}, "IK7ABCD-2", "hello\r\n", 0},
    {"tab inside the word", {"I7ABC\t1 0 hello"}, "I7ABC-1", Relay, 3},
    {"last word with spaces behind", {"I7ABC  "}, "I7ABC-1", Relay, 3},
    {"last word of six with spaces behind", {"IK7ABC  "}, "IK7ABC-1", "Sottoprogramma PG non trovato !!!\r\n", 0},
    {"word and action alone", {"I7ABC 1"}, "I7ABC-1", "I7ABC 1\r\n", 0},
    {"three words", {"I7ABC 1 1"}, "I7ABC-1", "I7ABC 1 1\r\n", 1},
    {"first of two decides", {"I7ABC 9 0 x", "I7ABC 1 0 y"}, "I7ABC-1", Relay, 3},
    {"later slot of the caller", {"DL1AA 1 0 a", "I7ABC 2 0 b,&1"}, "I7ABC-1", "b\n\rALL\r\n", 3},
    {"caller in slot 20", With(Others(19), "I7ABC 1 0 twenty"), "I7ABC-1", "twenty\r\n", 0},
    {"caller in slot 21", With(Others(20), "I7ABC 1 0 21"), "I7ABC-1", "You cannot set more than 20 exceptions !!!\r\n",
     0},
    {"whole line cut at 250", {"I7ABC 1 " + X(250)}, "I7ABC-1", "I7ABC 1 " + X(242) + "\r\n", 0},
    {"line cut at 255", {"I7ABC 1 0 " + X(240) + "yyyyyyyyyy"}, "I7ABC-1", X(240) + "yyyyy\r\n", 0},
    {"empty key", {"I7ABC 1 0 x", ""}, "-1", Relay, 3},
};

class CallerSlotTest : public ProgramTest, public ::testing::WithParamInterface<CallerCase> {};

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

INSTANTIATE_TEST_SUITE_P(Configuration, CallerSlotTest, ::testing::ValuesIn(CallerCases),
                         [](const ::testing::TestParamInfo<CallerCase> &param) { return TestName(param.param.Name); });

}  // namespace
