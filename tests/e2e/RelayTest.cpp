// RunMode 2 end to end: the command file relayed line by line with its
// macros filled in, the line rules of the file, and the exit statuses.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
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
