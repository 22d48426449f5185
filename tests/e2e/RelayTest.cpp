// RunMode 2 end to end: the command file relayed line by line with its
// macros filled in, the line rules of the file, and the exit statuses.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "Reference.h"
#include "RunCase.h"
#include "Table.h"

namespace {

const std::vector<std::string> Caller = {"I7ABC-1", "5", "0", "12", "ALL", "X"};

class RelayTest : public ProgramTestWithFile {
protected:
    RelayTest() : ProgramTestWithFile("PG.CFG", [](const std::string &) { return ConfigText("./", "./", "2", "0"); })
    {
    }
};

struct LineRuleCase : table::Row {
    std::string File;
    std::string Output;
};

const std::string Long300 = std::string(TextCut, 'L') + std::string(300 - TextCut, 'r');

const std::vector<LineRuleCase> LineRuleCases = {
    {"empty_file", "", ""},
    {"only_Ctrl_Z", FileEndOfText, ""},
    {"Ctrl_Z_then_more", FileEndOfText + "A\r\n", ""},
    {"three_lines", "A\r\nB\r\nC\r\n", "A\r\nB\r\nC\r\n"},
    {"last_line_without_line_end", "A\r\nB", "A\r\nB\r\n"},
    {"empty_line_inside", "A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n"},
    {"CR_alone_ends_a_line", "A\rB\r", "A\r\nB\r\n"},
    {"one_LF_behind_CR_only", "A\r\n\nB\r\n", "A\r\n\nB\r\n"},
    {"LF_only_file_is_one_line", "A\nB\nC\n", "A\nB\nC\n" + LineEnd},
    {"LF_CR", "A\n\rB\r\n", CrLf({"A\n", "B"})},
    {"Ctrl_Z_inside_a_line", "A\r\nB" + FileEndOfText + "C\r\nD\r\n", "A\r\nB\r\n"},
    {"Ctrl_Z_after_CR", "A\r" + FileEndOfText + "\nB", "A\r\n"},
    {"line_of_300_cut_at_255", Long300 + "\r\nnext\r\n", CrLf({std::string(TextCut, 'L'), "next"})},
    {"comment_like_line_relayed", "# not a comment\r\n", "# not a comment\r\n"},
    {"terminator_like_line_relayed", "-----\r\n", "-----\r\n"},
    {"NUL_and_high_bytes", std::string("a\0\xff\r\n", 5), std::string("a\0\xff\r\n", 5)},
    // The bytes a comma gives, pinned: elsewhere the tests write CommaBreak.
    {"commas", "A,B,C\r\n", "A\n\rB\n\rC\r\n"},
    {"macros", "SP &1 < &2,&3.\r\n", CrLf({"SP ALL < X" + CommaBreak + "."})},
};

using CommandFileLineTest = table::Of<RelayTest, LineRuleCase>;

TEST_P(CommandFileLineTest, Rules)
{
    const LineRuleCase &c = GetParam();
    Write("PG.CMD", c.File);
    EXPECT_RUN(Run(Caller), c.Output, 3);
}

INSTANTIATE_TEST_SUITE_P(Relay, CommandFileLineTest, ::testing::ValuesIn(LineRuleCases), table::RowName());

using reference::Relayed;

// The relay takes a line in place from the read buffer only when the line
// and the byte behind its carriage return lie in it, and expands it in one
// sweep only when that gives what the passes give; every other line goes
// the exact way. Each row puts its lines at the end of the 128 KiB buffer,
// Before bytes of them in it, and runs for callers whose values are plain,
// hold an ampersand, or are 16 and 17 bytes long.
struct FastPathCase : table::Row {
    std::string Lines;
    std::size_t Before;
};

std::string x(std::size_t n)
{
    return std::string(n, 'x');
}

const std::vector<FastPathCase> FastPathCases = {
    {"CR_LF_across_the_end", "SP &1,B\r\nnext", 8},
    {"CR_alone_as_the_last_byte", "SP &1\rnext", 6},
    {"line_across_the_end", "SP &1, and then some more &2 text", 10},
    {"token_across_the_end", "xx&1yy", 3},
    {"comma_as_the_last_byte", "a,b", 2},
    {"254_across_the_end", x(252) + "&1", 100},
    {"255_across_the_end", x(253) + ",&1", 100},
    {"256_across_the_end", x(254) + "&1", 100},
    {"254_and_its_CR_LF_in", x(252) + ",&1\r\n", 256},
    {"255_and_its_CR_in_LF_behind", x(253) + "&2\r\n", 256},
    {"256_in_cut_at_255", x(255) + ",\r\nnext", 300},
    {"comma_at_255", x(254) + ",\r\n", 300},
    {"double_ampersand_in_the_buffer", "A&&1B,&2\r\n", 50},
    {"Ctrl_Z_first_behind_the_end", "abc,&1\r\n" + FileEndOfText + "more\r\n", 8},
    {"Ctrl_Z_as_the_last_byte", "abc&1" + FileEndOfText, 6},
    {"empty_lines_at_the_end", "\r\n\r\n\r", 3},
};

using FastPathTest = table::Of<RelayTest, FastPathCase>;

TEST_P(FastPathTest, LinesAtEveryLimit)
{
    constexpr std::size_t Buffer = 128 * 1024;
    const std::vector<std::vector<std::string>> callers = {
        Caller,
        {"I7ABC-1", "5", "0", "12", "v&2", "&1"},
        {"I7ABC-1", "5", "0", "12", std::string(16, 'a'), std::string(17, 'b')},
    };
    const FastPathCase &row = GetParam();
    // Filler lines of 62 bytes, the last one shorter, up to where the
    // row's lines begin.
    std::string file;
    std::size_t begin = Buffer - row.Before;
    while (file.size() + 64 < begin)
        file += "SP &1 < &2,filler line of sixty-two bytes in all.........\r\n";
    file += std::string(begin - file.size() - 2, 'f') + "\r\n";
    file += row.Lines + "\r\nlast,&1&2\r\n";
    Write("PG.CMD", file);
    for (const auto &caller : callers)
        EXPECT_RUN(Run(caller), Relayed(file, caller), 3);
}

INSTANTIATE_TEST_SUITE_P(Relay, FastPathTest, ::testing::ValuesIn(FastPathCases), table::RowName());

TEST_F(RelayTest, EndOptionChoosesTheStatus)
{
    Write("PG.CMD", CrLf({"B"}));
    EXPECT_RUN(Run(Caller), CrLf({"B"}), 3);
    Write("PG.CFG", ConfigText("./", "./", "2", "1"));
    EXPECT_RUN(Run(Caller), CrLf({"B"}), 2);
    Write("PG.CMD", "");
    EXPECT_RUN(Run(Caller), "", 2);
}

TEST_F(RelayTest, CallerValuesCannotAddLines)
{
    // A comma inside a value stays a comma: the comma pass is over first.
    Write("PG.CMD", CrLf({"SP &1"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12", "A,B,C"}), CrLf({"SP A,B,C"}), 3);
    // Values never hold CR, LF or any other control character: they split
    // words instead.
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12", "A\r\nB"}), CrLf({"SP A"}), 3);
}

TEST_F(RelayTest, MissingArgumentsEmptyTheirTokens)
{
    Write("PG.CMD", CrLf({"PB &1 &2", "[&5]"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), CrLf({"PB  ", "[]"}), 3);
}

TEST_F(RelayTest, ManyLinesAreAllRelayedInOrder)
{
    std::string file;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        file += "L" + std::to_string(i) + " &1,x\r\n";
        expected += "L" + std::to_string(i) + " ALL" + CommaBreak + "x" + LineEnd;
    }
    Write("PG.CMD", file);
    EXPECT_RUN(Run(Caller), expected, 3);
}

TEST_F(RelayTest, MissingCommandFileIsARuntimeError)
{
    EXPECT_RUN(Run(Caller), Report(2, 2, 1), 2);
}

TEST_F(RelayTest, FolderInPlaceOfTheCommandFileIsAccessDenied)
{
    MakeFolder("PG.CMD");
    EXPECT_RUN(Run(Caller), Report(5, 2, 1), 5);
}

}  // namespace
