// Callsign exceptions end to end: the lookup, the three actions with their
// exit statuses, and sub-programs started in the program's place.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <filesystem>

namespace {

const std::string Normal = CrLf({"normal run"});

class ExceptionsTest : public ProgramTestWithFile {
protected:
    ExceptionsTest() : ProgramTestWithFile("PG.CMD", [](const std::string &) { return Normal; }) {}

    void Configure(std::initializer_list<std::string_view> exceptions, const std::string &subProgramDir = "")
    {
        Write("PG.CFG", ConfigText("./", subProgramDir.empty() ? Folder() : subProgramDir, "2", "0", exceptions));
    }

    // A sub-program that prints its argv, one word a line, and ends with
    // status.
    void WriteArgvPrinter(const std::string &name, int status)
    {
        SubProgram what;
        what.Status = status;
        WriteSubProgram(name, what);
    }
};

struct LookupCase : table::Row {
    std::vector<std::string> Exceptions;
    std::string Call;
    std::string Output;
    int Status;
};

const std::vector<LookupCase> LookupCases = {
    {"lower_case_call", {"I7ABC 1 0 hit"}, "i7abc-1", "hit\r\n", 0},
    {"two_dashes", {"I7ABC 1 0 hit"}, "I7ABC-1-2", "hit\r\n", 0},
    {"no_dash", {"I7ABC 1 0 hit"}, "I7ABC", "hit\r\n", 0},      // no "-": the whole argument
    {"no_dash_lower_case", {"I7ABC 1 0 hit"}, "i7abc", "hit\r\n", 0},
    {"six_characters_kept", {"I7ABC 1 0 hit"}, "I7ABCD", Normal, 3},        // cut to six: I7ABCD stays I7ABCD
    {"seven_characters_cut", {"IK7ABC 1 0 hit"}, "IK7ABCD-5", "hit\r\n", 0}, // ...but IK7ABCD is cut to IK7ABC
    {"nine_characters_cut", {"IK7ABC 1 0 hit"}, "IK7ABCDEF", "hit\r\n", 0},
    {"call_cut_to_six", {"ik7abcdef 1 0 hit"}, "IK7ABC-1", "hit\r\n", 0}, // Call is cut to six too
    {"shorter_key", {"I7ABC 1 0 hit"}, "I7AB-1", Normal, 3},
    {"longer_key", {"I7ABC 1 0 hit"}, "I7ABCX-1", Normal, 3},
    {"empty_key", {"I7ABC 1 0 hit"}, "-I7ABC", Normal, 3},        // empty key matches nothing
    {"no_exceptions", {}, "I7ABC-1", Normal, 3},
    {"first_of_two_matches", {"I7ABC 1 0 first", "I7ABC 1 1 second"}, "I7ABC-1", "first\r\n", 0},
    {"second_entry_matches", {"I7XYZ 1 0 other", "I7ABC 1 1 second"}, "I7ABC-1", "second\r\n", 1},
    {"action_9_passes_and_ends_the_lookup", {"I7ABC 9 0 skip", "I7ABC 1 0 never"}, "I7ABC-1", Normal, 3},
    {"action_3", {"I7ABC 3 0 x"}, "I7ABC-1", Normal, 3},
    {"action_255", {"I7ABC 255 0 x"}, "I7ABC-1", Normal, 3},
    {"action_256", {"I7ABC 256 0 wraps to 0"}, "I7ABC-1", SubProgramNotFound, 0},
    // An empty exception line is an entry with an empty Call: it
    // matches no caller, not even an empty key.
    {"empty_line_and_empty_key", {""}, "-1", Normal, 3},
    {"empty_line_in_front", {"", "I7ABC 1 0 behind"}, "I7ABC-1", "behind\r\n", 0},
};

using LookupTest = table::Of<ExceptionsTest, LookupCase>;

TEST_P(LookupTest, ByBaseCallsign)
{
    const LookupCase &c = GetParam();
    std::string lines;
    for (const std::string &line : c.Exceptions)
        lines += line + "\r\n";
    Write("PG.CFG", CrLf({"./", Folder(), "2", "0"}) + lines + "-----\r\n");
    EXPECT_RUN(Run({c.Call, "5", "0", "12"}), c.Output, c.Status);
}

INSTANTIATE_TEST_SUITE_P(Exceptions, LookupTest, ::testing::ValuesIn(LookupCases), table::RowName());

struct ActionCase : table::Row {
    std::string Entry;
    std::string Output;
    int Status;
};

const std::vector<ActionCase> ActionCases = {
    {"text", "I7ABC 1 0 Closed today", "Closed today\r\n", 0},
    {"text_end_option_1", "I7ABC 1 1 Closed today", "Closed today\r\n", 1},
    {"text_end_option_5", "I7ABC 1 5 Closed today", "Closed today\r\n", 1},
    {"text_with_comma_and_token", "I7ABC 1 0 A,B &1", "A,B &1\r\n", 0},
    {"command_line", "I7ABC 2 0 PB &1,B", CrLf({"PB ALL" + CommaBreak + "B"}), 3},
    {"command_line_end_option_1", "I7ABC 2 1 PB &1,B", CrLf({"PB ALL" + CommaBreak + "B"}), 2},
    {"command_line_end_option_200", "I7ABC 2 200 PB &1,B", CrLf({"PB ALL" + CommaBreak + "B"}), 2},
    {"command_line_every_macro", "I7ABC 2 0 [&1|&2|&3|&4|&5]", "[ALL|two|||]\r\n", 3},
};

using ActionTest = table::Of<ExceptionsTest, ActionCase>;

TEST_P(ActionTest, FixedTextOrCommandLine)
{
    const ActionCase &c = GetParam();
    Configure({c.Entry});
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12", "ALL", "two"}), c.Output, c.Status);
}

INSTANTIATE_TEST_SUITE_P(Exceptions, ActionTest, ::testing::ValuesIn(ActionCases), table::RowName());

TEST_F(ExceptionsTest, GlobalEndOptionPlaysNoPartInAnAction)
{
    Write("PG.CFG", ConfigText("./", "./", "2", "1", {"I7ABC 1 0 text"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), CrLf({"text"}), 0);
}

TEST_F(ExceptionsTest, ExceptionsActBeforeEitherRunMode)
{
    // RunMode 1 with no INF.SYS: an acting entry ends the run before the
    // user file is looked for.
    Write("PG.CFG", ConfigText("./", "./", "1", "0", {"I7ABC 1 0 diverted"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), CrLf({"diverted"}), 0);
    EXPECT_RUN(Run({"I7XYZ-1", "5", "0", "12"}),
               NoUserFile, 0);
}

TEST_F(ExceptionsTest, SubProgramGetsArgumentsOneToFourAsPassed)
{
    WriteArgvPrinter("show.sh", 0);
    Configure({"I7ABC 0 0 show.sh"});
    EXPECT_RUN(Run({"i7abc-1", "5", "F", "12", "extra", "more"}),
               Folder() + "show.sh\ni7abc-1\n5\nF\n12\n", 0);
    // Arguments passed in one argv element arrive split all the same.
    EXPECT_RUN(Run({"i7abc-1 5\tF 12 extra"}), Folder() + "show.sh\ni7abc-1\n5\nF\n12\n", 0);
    // Shell syntax in the caller's values is passed as plain words.
    EXPECT_RUN(Run({"I7ABC-$(id)", "`x`", ";rm", "|&>"}), Folder() + "show.sh\nI7ABC-$(id)\n`x`\n;rm\n|&>\n", 0);
}

TEST_F(ExceptionsTest, SubProgramGetsEachArgumentWhole)
{
    WriteArgvPrinter("show.sh", 0);
    Configure({"ABC 0 0 show.sh"});
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c'), d(100, 'd');
    EXPECT_RUN(Run({"ABC-" + a.substr(4), b, c, d}),
               Folder() + "show.sh\nABC-" + a.substr(4) + "\n" + b + "\n" + c + "\n" + d + "\n", 0);
    // A long callsign does not push the record number off the end.
    std::string call = "ABC-" + std::string(242, 'x');
    EXPECT_RUN(Run({call, "5", "0", "12345"}), Folder() + "show.sh\n" + call + "\n5\n0\n12345\n", 0);
}

TEST_F(ExceptionsTest, SubProgramExitStatusIsPassedOn)
{
    for (int status : {0, 1, 2, 7, 255}) {
        SCOPED_TRACE(status);
        WriteArgvPrinter("code.sh", status);
        Configure({"I7ABC 0 1 code.sh"});
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), Folder() + "code.sh\nI7ABC-1\n5\n0\n12\n", status);
    }
    REQUIRE_POSIX("no signals");
    SubProgram killed;
    killed.Signal = 15;
    WriteSubProgram("killed.sh", killed);
    Configure({"I7ABC 0 0 killed.sh"});
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), Folder() + "killed.sh\nI7ABC-1\n5\n0\n12\n", 128 + 15);
}

struct NoStartCase : table::Row {
    std::string Entry;
    std::string SubProgramDir;
    std::string Output;
};

const std::vector<NoStartCase> NoStartCases = {
    {"missing", "I7ABC 0 0 missing.sh", "", SubProgramNotFound},
    {"upper_case_name_only", "I7ABC 0 0 SHOW.SH", "", SubProgramNotFound},
    {"folder", "I7ABC 0 0 folder", "", ""},
    {"not_executable", "I7ABC 0 0 plain.sh", "", ""},
    {"no_program_format", "I7ABC 0 0 garbage", "", ""},
    {"folder_missing", "I7ABC 0 0 x.sh", "/nonexistent-bbspg-folder/", ""},
    // The name is not cut at a NUL byte, which would start run.sh.
    {"NUL_in_the_name", std::string("I7ABC 0 0 run.sh\0x", 18), "", SubProgramNotFound},
};

using SubProgramThatCannotStartTest = table::Of<ExceptionsTest, NoStartCase>;

TEST_P(SubProgramThatCannotStartTest, EndsTheRunWithStatus0)
{
    const NoStartCase &c = GetParam();
    MakeFolder("folder");
    SubProgram plain;
    plain.Executable = false;
    WriteSubProgram("plain.sh", plain);
    WriteArgvPrinter("run.sh", 0);
    Write("garbage", "\x7f" "ELF garbage");
    std::filesystem::permissions(InFolder("garbage"), std::filesystem::perms::owner_all |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
    Configure({c.Entry}, c.SubProgramDir);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), c.Output, 0);
}

INSTANTIATE_TEST_SUITE_P(Exceptions, SubProgramThatCannotStartTest, ::testing::ValuesIn(NoStartCases),
                         table::RowName());

TEST_F(ExceptionsTest, SubProgramPathIsTheFolderFollowedByTheText)
{
    // Spaces in Text are part of the file name; no search path is used.
    WriteArgvPrinter("my prog.sh", 4);
    Configure({"I7ABC 0 0 my prog.sh"});
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), Folder() + "my prog.sh\nI7ABC-1\n5\n0\n12\n", 4);
    // A folder without its closing "/" runs into the name.
    WriteArgvPrinter("pgX.sh", 6);
    Configure({"I7ABC 0 0 X.sh"}, Folder() + "pg");
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), Folder() + "pgX.sh\nI7ABC-1\n5\n0\n12\n", 6);
    // A relative folder is relative to the BBS's current folder.
    WriteArgvPrinter("rel.sh", 0);
    Configure({"I7ABC 0 0 rel.sh"}, "./");
    RunOptions options;
    options.WorkingFolder = Folder();
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}, options), "./rel.sh\nI7ABC-1\n5\n0\n12\n", 0);
    // "sh" alone is not looked up on the search path.
    Write("PG.CFG", CrLf({"./", "", "2", "0", "I7ABC 0 0 sh", "-----"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}, options), SubProgramNotFound, 0);
}

TEST_F(ExceptionsTest, LongSubProgramPathIsNotCut)
{
    // A folder line of 243 characters and a name of 27: the first 255 of
    // the path would name the decoy "hello-world-". Windows starts no
    // program from a path over 259 characters: there the folder line has
    // 232, and the decoy is "hello-world-program-lon".
    const std::size_t folderLength = OnWindows ? 232 : 243;
    std::string folder = std::string(folderLength - Folder().size() - 1, 'd') + "/";
    ASSERT_EQ((Folder() + folder).size(), folderLength);
    MakeFolder(folder);
    const std::string name = "hello-world-program-long.sh";
    for (const std::string &file : {name, name.substr(0, 255 - folderLength)}) {
        SubProgram what;
        what.Print = SubProgram::Words::None;
        what.Text = file == name ? "real\n" : "decoy\n";
        WriteSubProgram(folder + file, what);
    }
    Configure({"I7ABC 0 0 " + name}, Folder() + folder);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), "real\n", 0);
}

// The sub-program takes the program's process: a host that kills the
// program kills the sub-program, and the pipe to the caller ends with it.
TEST_F(ExceptionsTest, SubProgramEndsWhenTheHostKillsTheProgram)
{
    SubProgram sleeper;
    sleeper.Print = SubProgram::Words::None;
    sleeper.Text = "started\n";
    sleeper.SleepSeconds = 30;
    WriteSubProgram("sleeper.sh", sleeper);
    Configure({"I7ABC 0 0 sleeper.sh"});
    RunningProgram run = StartProgramFile(program_, {"I7ABC-1", "5", "0", "12"});
    EXPECT_EQ(ReadFirstLine(run, 10000), "started\n");
    EXPECT_TRUE(EndProgram(run));
    // Nothing holds the pipe open any more: it reads its end at once.
    EXPECT_TRUE(OutputEndsWithin(run, 2000));
}

TEST_F(ExceptionsTest, SubProgramSharesTheEnvironmentAndGetsSigpipeBack)
{
    SubProgram shows;
    shows.Print = SubProgram::Words::None;
    shows.Variable = "BBSPG_TEST_VALUE";
    WriteSubProgram("shows.sh", shows);
    Configure({"I7ABC 0 0 shows.sh"});
    RunOptions options;
    options.Environment = {"BBSPG_TEST_VALUE=passed", "PATH=/usr/bin:/bin"};
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}, options), "passed\n", 0);

    REQUIRE_POSIX("no signals");
    Write("env.sh", "#!/bin/sh\nprintf '%s\\n' \"$BBSPG_TEST_VALUE\"\n"
                    "trap - PIPE\ngrep SigIgn /proc/$$/status\n");
    std::filesystem::permissions(InFolder("env.sh"), std::filesystem::perms::owner_all);
    Configure({"I7ABC 0 0 env.sh"});
    RunResult result = Run({"I7ABC-1", "5", "0", "12"}, options);
    EXPECT_EQ(result.Status, 0);
    ASSERT_EQ(result.Output.substr(0, 7), "passed\n");
    // SIGPIPE is signal 13: bit 12 of the ignored mask must be clear.
    std::string mask = result.Output.substr(result.Output.find(':') + 1);
    unsigned long long ignored = std::stoull(mask, nullptr, 16);
    EXPECT_EQ(ignored & (1ull << 12), 0u) << result.Output;

    // A host that blocks signals passes its mask on; the sub-program gets
    // none blocked.
    Write("mask.sh", "#!/bin/sh\nexec grep SigBlk /proc/self/status\n");
    std::filesystem::permissions(InFolder("mask.sh"), std::filesystem::perms::owner_all);
    Configure({"I7ABC 0 0 mask.sh"});
    RunResult probe = RunHostProgram("/usr/bin/env", {"--block-signal=PIPE,TERM", "true"});
    if (probe.Status != 0)
        GTEST_SKIP() << "env cannot start a program with signals blocked";
    std::vector<std::string> words = {"--block-signal=PIPE,TERM"};
    for (const std::string &word : ProgramCommand(program_))
        words.push_back(word);
    words.insert(words.end(), {"I7ABC-1", "5", "0", "12"});
    EXPECT_RUN(RunHostProgram("/usr/bin/env", words), "SigBlk:\t0000000000000000\n", 0);
}

}  // namespace
