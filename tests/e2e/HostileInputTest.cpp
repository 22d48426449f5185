// Hostile file content and arguments end to end: NUL and 0xFF bytes, lines
// and files far over every limit, numbers at and beyond their limits, and
// command lines of control characters and thousands of words.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"

namespace {

const std::vector<std::string> Caller = {"I7ABC-1", "5", "0", "0", "ALL"};

class HostileInputTest : public ProgramTest {};

TEST_F(HostileInputTest, HostileFileContent)
{
    struct Case {
        std::string Name;
        std::string RunMode;
        std::string Config;   // empty: the usual one
        std::string File;     // the command file (RunMode 2) or section text (RunMode 1)
        std::string Output;
        int Status;
    };
    const std::string longLine(100000, 'L');
    std::string tenThousand = CrLf({"./", "./", "2", "0"});
    for (int i = 0; i < 10000; ++i)
        tenThousand += "X" + std::to_string(i) + " 1 0 text\r\n";
    tenThousand += "-----\r\n";
    const std::string nulAndFf("A\0B\xff\xfe\r\n", 7);
    for (const Case &c : std::vector<Case>{
             {"NUL and 0xFF in the command file", "2", "", nulAndFf, nulAndFf, 3},
             {"NUL and 0xFF in a section", "1", "", "@@ 1\r\n" + nulAndFf, nulAndFf, 0},
             {"NUL in a header line", "1", "", std::string("@@ \0" "1\r\nX\r\n@@ 1\r\nY\r\n", 19), CrLf({"Y"}), 0},
             {"line of 100,000 characters in the command file", "2", "", longLine + "\r\nnext\r\n",
              CrLf({longLine.substr(0, 255), "next"}), 3},
             {"line of 100,000 characters in a section", "1", "", "@@ 1\r\n" + longLine + "\r\nnext\r\n",
              CrLf({longLine.substr(0, 255), "next"}), 0},
             {"header of 100,000 characters", "1", "", "@@ " + longLine + " 1\r\nX\r\n@@ 1\r\nY\r\n",
              CrLf({"Y"}), 0},
             {"command file of 100,000 characters and no line end", "2", "", longLine,
              CrLf({longLine.substr(0, 255)}), 3},
             {"section text of only Ctrl-Z", "1", "", "\x1a", "", 0},
             {"section text of Ctrl-Z bytes", "1", "", std::string(70000, '\x1a'), "", 0},
             {"configuration of only Ctrl-Z", "2", "\x1a", CrLf({"CMD"}), RunModeMessage(0), 0},
             {"configuration of 10,000 exception lines", "2", tenThousand, CrLf({"CMD"}), TooMany, 0},
             {"value line of 100,000 characters", "2", CrLf({longLine, "./", "2", "0", "-----"}),
              CrLf({"CMD"}), CrLf({"CMD"}), 3},
             {"configuration with NUL bytes in SystemDir", "1",
              ConfigText(std::string("./\0x/", 5), "./", "1", "0"), CrLf({"@@ 1", "X"}), NoUserFile, 0},
             {"configuration of 0xFF bytes", "2", std::string(1000, '\xff'), CrLf({"CMD"}), RunModeMessage(0), 0},
         }) {
        SCOPED_TRACE(c.Name);
        Write("PG.CFG", c.Config.empty() ? ConfigText(Folder(), Folder(), c.RunMode, "0") : c.Config);
        Write(c.RunMode == "2" ? "PG.CMD" : "PG.TXT", c.File);
        Write("INF.SYS", UserRecord("I7ABC", 0));
        EXPECT_RUN(RunQuickly({"I7ABC-1", "5", "0", "0"}), c.Output, c.Status);
    }
}

TEST_F(HostileInputTest, NumbersAtAndBeyondTheirLimits)
{
    struct Case {
        std::string RunMode;
        std::string Output;
    };
    const std::string relayed = CrLf({"CMD"});
    for (const Case &c : std::vector<Case>{
             {"2", relayed},
             {"258", relayed},
             {"65538", relayed},        // wraps to 16 bits: 2
             {"-254", relayed},         // 65282 modulo 256
             {"$FFFFFF02", relayed},    // 32 bits, low 16 bits $FF02
             {"$0000000002", relayed},  // leading zeros do not count
             {"2147483647", RunModeMessage(255)},
             {"2147483648", RunModeMessage(0)},
             {"-2147483648", RunModeMessage(0)},
             {"-2147483649", RunModeMessage(0)},
             {"$100000002", RunModeMessage(0)},
             {"99999999999999999999", RunModeMessage(0)},
             {"+2", relayed},
             {"++2", RunModeMessage(0)},
         }) {
        SCOPED_TRACE(c.RunMode);
        Write("PG.CFG", ConfigText("./", "./", c.RunMode, "0"));
        Write("PG.CMD", relayed);
        EXPECT_RUN(RunQuickly(Caller), c.Output, c.Output == relayed ? 3 : 0);
    }

    // Record numbers: 32 bits, no wrap, and a negative one reads no record.
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
    Write("PG.TXT", CrLf({"@@ 1", "first", "@@ 2", "second"}));
    Write("INF.SYS", UserRecord("I7ABC", 0) + UserRecord("I7ABD", 1));
    struct Record {
        std::string Number;
        std::string Output;
        int Status;
    };
    for (const Record &r : std::vector<Record>{
             {"1", CrLf({"second"}), 0},
             {"2", Report(100, 4, 3), 100},
             {"32767", Report(100, 4, 3), 100},
             {"32768", Report(100, 4, 3), 100},
             {"65535", Report(100, 4, 3), 100},
             {"65536", Report(100, 4, 3), 100},
             {"65537", Report(100, 4, 3), 100},
             {"$FFFF", Report(100, 4, 3), 100},
             {"$10001", Report(100, 4, 3), 100},
             {"-1", Report(100, 4, 3), 100},
             {"-65535", Report(100, 4, 3), 100},
             {"$FFFFFFFF", Report(100, 4, 3), 100},
             {"2147483647", Report(100, 4, 3), 100},
             {"2147483648", CrLf({"first"}), 0},  // no number: record 0
         }) {
        SCOPED_TRACE("record " + r.Number);
        EXPECT_RUN(RunQuickly({"I7ABC-1", "5", "0", r.Number}), r.Output, r.Status);
    }
}

TEST_F(HostileInputTest, HostileArguments)
{
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"IK7ABC 0 0 sub"}));
    Write("PG.CMD", CrLf({"[&1|&5]"}));
    SubProgram barred;
    barred.Print = SubProgram::Words::Barred;
    WriteSubProgram("sub", barred);

    // A callsign of 255 characters and more: the sub-program gets it as the
    // program keeps it (255 characters), and the other arguments behind it.
    std::string call255 = "IK7ABC-" + std::string(248, 'Z');
    EXPECT_RUN(RunQuickly({call255, "5", "0", "0"}), call255 + "|5|0|0|", 0);
    std::string call300 = "IK7ABC-" + std::string(293, 'Z');
    EXPECT_RUN(RunQuickly({call300, "5", "0", "0"}), call300.substr(0, 255) + "|5|0|0|", 0);

    // Five thousand words of 255 characters: nine are kept. Windows takes a
    // command line of at most 32,767 characters: a hundred words there.
    Write("PG.CMD", CrLf({"&1", "&5"}));
    std::vector<std::string> many = {"I7ABC-1", "5", "0", "0"};
    for (int i = 0; i < (OnWindows ? 100 : 5000); ++i)
        many.push_back(std::string(255, static_cast<char>('a' + i % 26)));
    EXPECT_RUN(RunQuickly(many), CrLf({many[4], many[8]}), 3);

    // Every control character separates, and a byte of 255 does not.
    Write("PG.CMD", CrLf({"[&1|&5]"}));
    std::string controls;
    for (int c = 1; c <= 32; ++c)
        controls += static_cast<char>(c);
    EXPECT_RUN(RunQuickly({controls + "I7ABC-1" + controls + "5 0 0" + controls + "\xff" + controls + "x\x7f"}),
               "[\xff|]\r\n", 3);
}

}  // namespace
