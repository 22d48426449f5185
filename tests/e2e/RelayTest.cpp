// RunMode 2 end to end: the command file relayed line by line with its
// macros filled in, the line rules of the file, and the exit statuses.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "Reference.h"
#include "RunCase.h"

namespace {

const std::vector<std::string> Caller = {"I7ABC-1", "5", "0", "12", "ALL", "X"};

class RelayTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    }
};

TEST_F(RelayTest, CommandFileLineRules)
{
    struct Case {
        std::string Name;
        std::string File;
        std::string Output;
    };
    const std::string Long300 = std::string(255, 'L') + std::string(45, 'r');
    for (const Case &c : std::vector<Case>{
             {"empty file", "", ""},
             {"only Ctrl-Z", "\x1a", ""},
             {"Ctrl-Z then more", "\x1a" "A\r\n", ""},
             {"three lines", "A\r\nB\r\nC\r\n", "A\r\nB\r\nC\r\n"},
             {"last line without line end", "A\r\nB", "A\r\nB\r\n"},
             {"empty line inside", "A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n"},
             {"CR alone ends a line", "A\rB\r", "A\r\nB\r\n"},
             {"one LF behind CR only", "A\r\n\nB\r\n", "A\r\n\nB\r\n"},
             {"LF only file is one line", "A\nB\nC\n", "A\nB\nC\n\r\n"},
             {"LF CR", "A\n\rB\r\n", "A\n\r\nB\r\n"},
             {"Ctrl-Z inside a line", "A\r\nB\x1a" "C\r\nD\r\n", "A\r\nB\r\n"},
             {"Ctrl-Z after CR", "A\r\x1a\nB", "A\r\n"},
             {"line of 300 cut at 255", Long300 + "\r\nnext\r\n", std::string(255, 'L') + "\r\nnext\r\n"},
             {"comment-like line relayed", "# not a comment\r\n", "# not a comment\r\n"},
             {"terminator-like line relayed", "-----\r\n", "-----\r\n"},
             {"NUL and high bytes", std::string("a\0\xff\r\n", 5), std::string("a\0\xff\r\n", 5)},
             {"commas", "A,B,C\r\n", "A\n\rB\n\rC\r\n"},
             {"macros", "SP &1 < &2,&3.\r\n", "SP ALL < X\n\r.\r\n"},
         }) {
        SCOPED_TRACE(c.Name);
        Write("PG.CMD", c.File);
        EXPECT_RUN(Run(Caller), c.Output, 3);
    }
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

// The relay takes a line in place from the read buffer only when the line
// and the byte behind its carriage return lie in it, and expands it in one
// sweep only when that gives what the passes give; every other line goes
// the exact way. Each row puts its lines at the end of the 128 KiB buffer,
// Before bytes of them in it, and runs for callers whose values are plain,
// hold an ampersand, or are 16 and 17 bytes long.
TEST_F(RelayTest, LinesAtEveryLimitOfTheFastPath)
{
    constexpr std::size_t Buffer = 128 * 1024;
    struct Row {
        std::string Name;
        std::string Lines;
        std::size_t Before;
    };
    auto x = [](std::size_t n) { return std::string(n, 'x'); };
    const std::vector<std::vector<std::string>> callers = {
        Caller,
        {"I7ABC-1", "5", "0", "12", "v&2", "&1"},
        {"I7ABC-1", "5", "0", "12", std::string(16, 'a'), std::string(17, 'b')},
    };
    for (const Row &row : std::vector<Row>{
             {"CR LF across the end", "SP &1,B\r\nnext", 8},
             {"CR alone as the last byte", "SP &1\rnext", 6},
             {"line across the end", "SP &1, and then some more &2 text", 10},
             {"token across the end", "xx&1yy", 3},
             {"comma as the last byte", "a,b", 2},
             {"254 across the end", x(252) + "&1", 100},
             {"255 across the end", x(253) + ",&1", 100},
             {"256 across the end", x(254) + "&1", 100},
             {"254 and its CR LF in", x(252) + ",&1\r\n", 256},
             {"255 and its CR in, LF behind", x(253) + "&2\r\n", 256},
             {"256 in, cut at 255", x(255) + ",\r\nnext", 300},
             {"comma at 255", x(254) + ",\r\n", 300},
             {"&& in the buffer", "A&&1B,&2\r\n", 50},
             {"Ctrl-Z first behind the end", "abc,&1\r\n\x1amore\r\n", 8},
             {"Ctrl-Z as the last byte", "abc&1\x1a", 6},
             {"empty lines at the end", "\r\n\r\n\r", 3},
         }) {
        SCOPED_TRACE(row.Name);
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
}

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
        expected += "L" + std::to_string(i) + " ALL\n\rx\r\n";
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
