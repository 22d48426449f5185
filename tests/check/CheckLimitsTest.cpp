// bbspg-check at its limits: a PROGRAM longer than a name can be, a read of
// its own that fails, a caller's output larger than it shows, program files
// that the system refuses to load, user files told by their record 1.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "CheckRun.h"
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class LimitsCheckTest : public CheckProgramTest {};

const std::string Usage = "Usage: bbspg-check [--host fbb|linbpq|bpq32] PROGRAM [--as [CALL N FLAGS RECORD "
                          "[WORDS...]]]\nTry 'bbspg-check --help' for more.\n";

// PROGRAM is taken as ./PROGRAM: with the "./" it must fit in a name of
// 4096 bytes, its closing NUL included.
TEST_F(LimitsCheckTest, ProgramLongerThanANameIsRefused)
{
    REQUIRE_POSIX("Windows names the program with .exe, in full");
    RunResult longest = RunCheck({std::string(4093, 'p')});
    EXPECT_EQ(longest.Status, 2) << longest.Output;
    EXPECT_EQ(longest.Errors, "");
    EXPECT_NE(longest.Output.find("Program        ./" + std::string(4093, 'p') + "\n"), std::string::npos)
        << longest.Output.substr(0, 200);
    RunResult tooLong = RunCheck({std::string(4094, 'p')});
    EXPECT_EQ(tooLong.Output, "");
    EXPECT_EQ(tooLong.Errors, "bbspg-check: PROGRAM is too long a name\n" + Usage);
    EXPECT_EQ(tooLong.Status, 3);
}

// A read of the check's own that fails ends it with status 3 and the report
// line on standard error; what it had written of the report stays.
TEST_F(LimitsCheckTest, FailedReadOfTheConfiguration)
{
    REQUIRE_POSIX("no /proc/self/mem");
    // A regular file whose first read fails (EIO): the program's reader
    // reports it as 161, as the program itself does.
    std::filesystem::create_symlink("/proc/self/mem", InFolder("PG.CFG"));
    RunResult check = RunCheck({program_});
    EXPECT_EQ(check.Output, "Program        " + program_ + "\n");
    EXPECT_EQ(check.Errors, "bbspg-check: cannot go on: Runtime error 161 at 0001:0002.\n");
    EXPECT_EQ(check.Status, 3);
    EXPECT_RUN(Run({"I7ABC-1", "1", "0", "0"}), Report(161, 1, 2), 161);
}

// The check shows the first 64 KiB of a caller's output, and how many bytes
// follow.
TEST_F(LimitsCheckTest, CallersOutputOver64KiB)
{
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0"));
    std::string text = CrLf({"@@ @@"});
    for (int i = 0; i < 700; ++i)
        text += std::string(98, 'x') + "\r\n";
    Write("PG.TXT", text);
    Write("INF.SYS", UserRecord("I7ABC", 0));
    RunResult program = Run({"I7ABC-1", "1", "0", "0"});
    ASSERT_EQ(program.Output.size(), 70000u);
    RunResult check = RunCheck({program_, "--as", "I7ABC-1", "1", "0", "0"});
    // 65536 bytes are 655 lines and 36 bytes of the next.
    EXPECT_NE(check.Output.find("  Output         70000 bytes\n" + Visible(program.Output.substr(0, 65500)) +
                                std::string(36, 'x') + "\n  ... and 4464 bytes more\n  Exit status    0: "),
              std::string::npos)
        << check.Output.substr(check.Output.size() - 400);
    EXPECT_EQ(check.Errors, "");
}

struct BrokenProgramCase : table::Row {
    std::function<void(std::string &)> Break;  // what is done to a copy of /bin/false
};

const std::vector<BrokenProgramCase> BrokenProgramCases = {
    {{"object_file"}, [](std::string &b) { SetField(b, 16, 2, 1); }},  // e_type ET_REL
    {{"header_cut_short"}, [](std::string &b) { b.resize(60); }},
    {{"no_program_headers"}, [](std::string &b) { SetField(b, LayoutOf(b).PhNum, 2, 0); }},
    {{"program_headers_behind_the_end"},
     [](std::string &b) { SetField(b, LayoutOf(b).PhOff, LayoutOf(b).Word, b.size() * 2); }},
    {{"loader_name_of_one_byte"},
     [](std::string &b) { SetField(b, LoaderHeader(b) + LayoutOf(b).PFileSize, LayoutOf(b).Word, 1); }},
    {{"loader_name_behind_the_end"},
     [](std::string &b) {
         SetField(b, LoaderHeader(b) + LayoutOf(b).POffset, LayoutOf(b).Word, b.size() * 2);
     }},
};

using BrokenProgramTest = table::Of<LimitsCheckTest, BrokenProgramCase>;

// What the check says of the sub-program, and the system's own answer: the
// program's run of it (/bin/false, started, would give status 1).
TEST_P(BrokenProgramTest, CheckSaysTheSystemCannotLoadIt)
{
    REQUIRE_POSIX("ELF program files");
    SKIP_UNDER_EMULATION("the check runs as a program of the target, /bin/false is the host's");
    std::string bytes = ReadFile("/bin/false");
    if (bytes.compare(0, 4, "\x7f" "ELF") != 0 || LoaderHeader(bytes) == 0)
        GTEST_SKIP() << "/bin/false is no program file with a loader";
    GetParam().Break(bytes);
    Write("sub", bytes);
    ASSERT_EQ(chmod(InFolder("sub").c_str(), 0755), 0);
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"SUB 0 0 sub"}));
    Write("PG.CMD", "");
    EXPECT_RUN(Run({"SUB-1", "5", "0", "12"}), "", 0);
    RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
    EXPECT_NE(check.Output.find("  Sub-program    " + InFolder("sub") +
                                " cannot be started: it is a program file that the system cannot load (cut short "
                                "or malformed)\n"),
              std::string::npos)
        << check.Output;
    EXPECT_NE(check.Output.find("is a program file that the system cannot load (cut short or malformed): the caller "
                                "gets nothing and status 0; put a whole program file for this machine there\n"),
              std::string::npos)
        << check.Output;
    EXPECT_EQ(check.Errors, "");
}

INSTANTIATE_TEST_SUITE_P(Check, BrokenProgramTest, ::testing::ValuesIn(BrokenProgramCases), table::RowName{});

// A loader named by a path far longer than the forecast keeps to show: the
// check follows the whole name, as the kernel does, and shows its start.
TEST_F(LimitsCheckTest, LoaderWithALongName)
{
    REQUIRE_POSIX("ELF program files");
    SKIP_UNDER_EMULATION("the check runs as a program of the target, /bin/false is the host's");
    std::string bytes = ReadFile("/bin/false");
    if (bytes.compare(0, 4, "\x7f" "ELF") != 0 || LoaderHeader(bytes) == 0)
        GTEST_SKIP() << "/bin/false is no program file with a loader";
    const std::string loader = "/nonexistent/" + std::string(300, 'l');
    ElfLayout elf = LayoutOf(bytes);
    SetField(bytes, LoaderHeader(bytes) + elf.POffset, elf.Word, bytes.size());
    SetField(bytes, LoaderHeader(bytes) + elf.PFileSize, elf.Word, loader.size() + 1);
    bytes += loader;
    bytes += '\0';
    Write("sub", bytes);
    ASSERT_EQ(chmod(InFolder("sub").c_str(), 0755), 0);
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"SUB 0 0 sub"}));
    Write("PG.CMD", "");
    EXPECT_RUN(Run({"SUB-1", "5", "0", "12"}), SubProgramNotFound, 0);
    RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
    std::string shown = loader.substr(0, 252) + "...";
    EXPECT_NE(check.Output.find("  Sub-program    " + InFolder("sub") + " cannot be started: it has a loader, \"" +
                                shown + "\", that does not exist\n"),
              std::string::npos)
        << check.Output;
    EXPECT_EQ(check.Output.find("may not be read"), std::string::npos) << check.Output;
    EXPECT_EQ(check.Errors, "");
}

// The size and layout line of the user file.
struct UserFileCase : table::Row {
    std::string File;
    std::string Line;  // behind the name of the user file, and the line below it
};

using UserFileLineTest = table::Of<LimitsCheckTest, UserFileCase>;

TEST_P(UserFileLineTest, SaysSizeAndLayout)
{
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0"));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    Write("INF.SYS", GetParam().File);
    RunResult check = RunCheck({program_});
    EXPECT_NE(check.Output.find("User file      " + InFolder("INF.SYS") + GetParam().Line), std::string::npos)
        << check.Output;
}

// A 64-bit BBS's file of 18 records, 6840 bytes, as many as 19 of 360: its
// record 0 holds the caller's name, in small letters, where a record 1 of
// 360 bytes would begin.
std::string WideFileWithNameAt360()
{
    std::string wide = UserRecord("I7ABC", 0, 380) + UserRecord("I7XYZ", 0, 380);
    wide.replace(360, 5, "Mario");
    wide.resize(6840, '\0');
    return wide;
}

INSTANTIATE_TEST_SUITE_P(
    Check, UserFileLineTest,
    ::testing::Values(UserFileCase{{"one_record"}, UserRecord("I7ABC", 0), "  (360 bytes, 1 record of 360 bytes)\n"},
                      UserFileCase{{"one_wide_record"}, UserRecord("I7ABC", 0, 380),
                                   "  (380 bytes, 1 record of 380 bytes (64-bit FBB))\n"},
                      UserFileCase{{"record_1_of_360_bytes_that_is_no_callsign"}, WideFileWithNameAt360(),
                                   "  (6840 bytes)\n               18 records of 380 bytes (64-bit FBB), by the "
                                   "callsign of record 1\n"}),
    table::RowName{});

// A file of /proc whose size the system gives as 0 and that goes on beyond
// what the check reads of it: its size cannot be told.
TEST_F(LimitsCheckTest, UserFileWithoutEnd)
{
    REQUIRE_POSIX("/proc");
    if (!std::filesystem::exists("/proc/self/pagemap"))
        GTEST_SKIP() << "no /proc/self/pagemap";
    std::filesystem::create_symlink("/proc/self/pagemap", InFolder("INF.SYS"));
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0"));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    RunResult check = RunCheck({program_});
    EXPECT_NE(check.Output.find("User file      " + InFolder("INF.SYS") + "  (the system gives its size as 0; more "
                                "than 67108864 bytes can be read)\n" + InFolder("INF.SYS") + ": warning: the size "
                                "cannot be told: the program reads each caller's record by its position, in the "
                                "layout in which the caller's own record begins with the callsign, else in that of "
                                "360 (record 0 always); is this the BBS's user file?\n"),
              std::string::npos)
        << check.Output;
    EXPECT_EQ(check.Status, 1);
}

// Without a child process for the program's run the check cannot tell what
// only the run shows (the relay's size, a sub-program's start, the caller's
// output): it ends as when a read of its own fails, not with a report that
// seems whole. Too few descriptors for the pipes to the child make it so.
struct NoChildCase : table::Row {
    std::string Configuration;
    std::vector<std::string> Words;  // behind PROGRAM
    std::string LastLine;            // the report's last line; %F stands for the case folder
};

using NoChildTest = table::Of<LimitsCheckTest, NoChildCase>;

TEST_P(NoChildTest, EndsTheCheck)
{
    REQUIRE_POSIX("descriptor limits");
    SKIP_UNDER_EMULATION("the emulator needs descriptors of its own");
    if (!std::filesystem::exists("/usr/bin/prlimit"))
        GTEST_SKIP() << "no prlimit (util-linux)";
    const NoChildCase &c = GetParam();
    Write("PG.CFG", c.Configuration);
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    Write("PG.CMD", CrLf({"HELLO"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    // Five descriptors: the standard three and the two ends of one pipe,
    // not those of the second.
    std::vector<std::string> words = {"--nofile=5", Check, program_};
    words.insert(words.end(), c.Words.begin(), c.Words.end());
    RunOptions options;
    options.WorkingFolder = Folder();
    RunResult check = RunHostProgram("/usr/bin/prlimit", words, options);
    EXPECT_EQ(check.Errors, "bbspg-check: cannot go on: no child process can be made for the program's run "
                            "(too many open files or processes)\n");
    EXPECT_EQ(check.Status, 3);
    std::string last = c.LastLine;
    if (last.find("%F") != std::string::npos)
        last.replace(last.find("%F"), 2, Folder());
    std::string tail = "\n" + last + "\n";
    EXPECT_TRUE(check.Output.size() > tail.size() &&
                check.Output.compare(check.Output.size() - tail.size(), tail.size(), tail) == 0)
        << check.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Check, NoChildTest,
    ::testing::Values(NoChildCase{{"relay_size"}, ConfigText("./", "./", "2", "0"), {}, "Command file   %FPG.CMD"},
                      NoChildCase{{"sub_program_start"}, ConfigText("./", "./", "1", "0", {"SUB 0 0 sub"}), {},
                                  "  Slots 2 to " + std::to_string(ExceptionCapacity) + "  empty"},
                      NoChildCase{{"caller_run"}, ConfigText("./", "./", "1", "0"), {"--as", "I7ABC-1", "1", "0", "0"},
                                  "Caller         \"I7ABC-1\" \"1\" \"0\" \"0\""}),
    table::RowName{});

// Scripts whose "#!" line fills the 256 bytes that the system reads of the
// file, and a chain of interpreters deeper than it follows: what the check
// says, against the program's run (the system's own answer: /bin/false,
// started, gives status 1).
struct ScriptCase : table::Row {
    std::string Script;  // empty: the first of a chain of six scripts, the last one naming /bin/false
    int Status;          // the program's run of it
    std::string Shown;   // behind the sub-program's name in --as
    std::string Finding = {};  // the end of the finding's line, when the case names it
};

using ScriptTest = table::Of<LimitsCheckTest, ScriptCase>;

TEST_P(ScriptTest, CheckSaysWhatTheSystemDoes)
{
    REQUIRE_POSIX("scripts");
    const ScriptCase &c = GetParam();
    std::string script = c.Script;
    if (script.empty()) {
        script = "#!/bin/false\n";
        for (int i = 1; i <= 5; ++i) {
            std::string name = "i" + std::to_string(i);
            Write(name, script);
            ASSERT_EQ(chmod(InFolder(name).c_str(), 0755), 0);
            script = "#!" + InFolder(name) + "\n";
        }
    }
    Write("sub", script);
    ASSERT_EQ(chmod(InFolder("sub").c_str(), 0755), 0);
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"SUB 0 0 sub"}));
    Write("PG.CMD", "");
    EXPECT_RUN(Run({"SUB-1", "5", "0", "12"}), "", c.Status);
    RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
    EXPECT_NE(check.Output.find("  Sub-program    " + InFolder("sub") + c.Shown), std::string::npos) << check.Output;
    if (!c.Finding.empty()) {
        EXPECT_NE(check.Output.find(c.Finding), std::string::npos) << check.Output;
    }
}

const std::string Started =
    " would be started (the check never starts it) with the arguments \"SUB-1\" \"5\" \"0\" \"12\"\n";
const std::string NamesNone = " cannot be started: it begins with a \"#!\" line that names no interpreter\n";

INSTANTIATE_TEST_SUITE_P(
    Check, ScriptTest,
    ::testing::Values(
        ScriptCase{{"blanks_to_the_end_of_the_head"}, "#!" + std::string(300, ' '), 0, NamesNone},
        ScriptCase{{"interpreter_name_to_the_end_of_the_head"}, "#!/" + std::string(300, 'x'), 0, NamesNone},
        ScriptCase{{"blanks_behind_the_interpreter_to_the_end_of_the_head"}, "#!/bin/false" + std::string(300, ' '),
                   1, Started},
        ScriptCase{{"interpreter_name_and_blanks_within_the_head"}, "#!  /bin/false  \t \n", 1, Started},
        ScriptCase{{"six_files_deep"}, "", 0,
                   " cannot be started: it has an interpreter, \"/bin/false\", that runs through more interpreters "
                   "of interpreters than the system follows\n",
                   "than the system follows: the caller gets nothing and status 0; name the last interpreter in the "
                   "first line\n"}),
    table::RowName{});

// A section text with more distinct selectors than the check keeps judged
// (4096): those behind them are judged each time, by the same rule.
TEST_F(LimitsCheckTest, MoreSelectorsThanTheCheckKeeps)
{
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0"));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "@@ z" + std::to_string(i) + "\r\nnone\r\n";
    text += CrLf({"@@ 7", "seven", "@@ 70 7", "never", "@@ @@", "any"});
    Write("PG.TXT", text);
    RunResult check = RunCheck({program_});
    EXPECT_NE(check.Output.find("\n" + InFolder("PG.TXT") + ":10003: warning: this section is never shown: every "
                                "number its header selects is selected by an earlier header, and the first one wins\n"),
              std::string::npos)
        << check.Output;
    EXPECT_NE(check.Output.find("\n0 errors, 5001 warnings\n"), std::string::npos) << check.Output;
}


// RunMode is one byte: -1 reads as 255, in the check as in the program.
TEST_F(LimitsCheckTest, NegativeRunModeReadsAsAByte)
{
    Write("PG.CFG", ConfigText("./", "./", "-1", "0"));
    EXPECT_RUN(Run({"I7ABC-1", "1", "0", "0"}), RunModeMessage(255), 0);
    RunResult check = RunCheck({program_});
    EXPECT_NE(check.Output.find("\n" + InFolder("PG.CFG") + ":3: error: RunMode reads as 255: every caller gets "
                                "\"Parameter number 2 has been set to 255 but it can really only be set to 1 or 2\"; "
                                "the third line that is no comment must be 1 or 2\n"),
              std::string::npos)
        << check.Output;
    EXPECT_EQ(check.Status, 2);
}

// Characters that show nothing (a tag, a zero-width space) reach the
// terminal as their bytes in \xNN; a visible one of four bytes as it is.
TEST_F(LimitsCheckTest, InvisibleCharactersAreShownAsBytes)
{
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", CrLf({"A\xf3\xa0\x81\x81" "B\xe2\x80\x8b" "C\xf0\x9f\x98\x80" "D"}));
    RunResult check = RunCheck({program_, "--as", "I7ABC-1", "1", "0", "0"});
    EXPECT_NE(check.Output.find("\nA\\xF3\\xA0\\x81\\x81B\\xE2\\x80\\x8BC\xf0\x9f\x98\x80" "D\\r\\n\n"),
              std::string::npos)
        << check.Output;
}

}  // namespace
