// bbspg-check --host bpq32 on Linux (it judges the setup, not the system it
// runs on): each finding of BPQ32's with its exact line, the folders it takes
// as given in full, and, for every host, what the host does with each exit
// status the program can give, held against the program's own run.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "CheckRun.h"
#include "RunCase.h"
#include "Table.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Two tables of cases drive two parameterised tests, which write a setup into the case's folder,
// run bbspg-check on it and search its report. The first table goes with --host bpq32: a row gives
// the setup, a whole line the report must hold, a text it must not hold, and the check's exit
// status. The second test runs the program itself first, then the check with --as for the same
// caller, once for each host the row lists, and expects the report to show that very run followed
// by what the host does with it. Both tables are built before a test has its folder, so the folder
// is put in only while a test runs.
class HostCheckTest : public CheckProgramTest {};

// A section text whose one section gives a caller bytes bytes (each line
// 100 bytes with its CR LF).
std::string SectionOfBytes(int bytes)
{
    // The header line is not part of what a caller gets, so it is not taken off bytes.
    std::string text = CrLf({"@@ @@"});
    // For 5000 this writes 50 lines and leaves 0. For 4096 it writes 40 lines and leaves 96 for
    // the shorter line below.
    for (; bytes >= 100; bytes -= 100)
        text += std::string(98, 'x') + "\r\n";
    // Two bytes of the rest go to CR LF, so 96 gives 94 letters. The rest must be 0 or at least 2:
    // with 1 the length would be -1, which as a size_t is too long for a string.
    if (bytes > 0)
        text += std::string(static_cast<std::size_t>(bytes - 2), 'y') + "\r\n";
    return text;
}

struct Bpq32Case : table::Row {
    // A function and not a text, because the table is filled before the fixture exists; the test
    // calls it with itself, and only then is Folder() known.
    std::function<std::string(const HostCheckTest &)> Configuration;
    // Empty in the rows with RunMode 2, which are about sub-programs and command lines and not
    // about sections.
    std::string Text;  // the section text
    std::function<std::string(const HostCheckTest &)> Line;  // a whole line of the report; empty: none
    std::string Absent;  // a text the report must not hold; empty: none
    // The exit status of the check, not that of the program it judges.
    int Status;
};

// Opens a lambda whose body is the braces that follow in the row. It captures nothing and reaches
// the folder through t; maybe_unused is there because some bodies, such as the LINE of a SystemDir
// from a drive, do not use t.
#define CONFIG []([[maybe_unused]] const HostCheckTest &t)
#define LINE []([[maybe_unused]] const HostCheckTest &t)
// A std::function made from nullptr is empty and tests as false, which is how the test knows that
// it has no line to look for.
#define NO_LINE nullptr

const std::string NotInFull = " is not given in full: BPQ32 starts the program in its own folder";
const std::string GiveItFromItsDrive = ", not in the program's; give the folder from its drive, as \"C:\\BPQ\\\"";

// A folder as the report on Linux quotes it: each backslash doubled.
std::string Quoted(const std::string &folder)
{
    std::string quoted = "\"";
    for (char c : folder)
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return quoted + "\"";
}

const std::vector<Bpq32Case> Bpq32Cases = {
    {{"relative_SystemDir"}, CONFIG { return ConfigText("./", t.Folder(), "1", "0"); }, CrLf({"@@ @@", "any"}),
     LINE {
         return t.Cfg() + ":1: warning: SystemDir \"./\" is not given in full: BPQ32 starts the program in its own "
                          "folder, not in the program's; give the folder from its drive, as \"C:\\BPQ\\\"";
     },
     "", 1},
    {{"SystemDir_from_a_drive"}, CONFIG { return ConfigText("C:\\BPQ\\", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}), LINE { return "  SystemDir      " + Quoted("C:\\BPQ\\") + "  (line 1)"; },
     "SystemDir " + Quoted("C:\\BPQ\\") + NotInFull, 2},
    // The test's INF.SYS is in its folder, not in C:\BPQ\, where BPQ32
    // keeps none of its own.
    {{"user_file_missing_from_a_folder_in_full"}, CONFIG { return ConfigText("C:\\BPQ\\", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}),
     LINE {
         // The report shows each backslash of a name doubled.
         return "C:\\\\BPQ\\\\INF.SYS: error: the user file does not exist (nor inf.sys), in a folder that does: BPQ32 "
                "keeps no INF.SYS, so " +
                NoUserFileGets + ", which is not at fault here); write a user file of your own there, whose record "
                                 "0 every caller reads (see bbspg(1))";
     },
     "set SystemDir", 2},
    {{"user_file_missing_from_a_folder_not_in_full"}, CONFIG { return ConfigText("/", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}),
     LINE {
         return t.Cfg() + ":1: error: the user file /INF.SYS does not exist (nor inf.sys): SystemDir \"/\" is not "
                          "given in full, and BPQ32 takes it from its own folder, so " +
                NoUserFileGets + "); set SystemDir to the folder of the user file, from its drive, with its closing "
                                 "\"\\\\\"";
     },
     "", 2},
    {{"SystemDir_from_a_drive_with_slashes"}, CONFIG { return ConfigText("c:/bpq/", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}), LINE { return "  SystemDir      " + Quoted("c:/bpq/") + "  (line 1)"; },
     "SystemDir " + Quoted("c:/bpq/") + NotInFull, 2},
    // The first and the last drive letter of each case, given in full, and
    // the character on their other side, which names no drive.
    {{"drive_A_and_the_character_before_it"},
     CONFIG { return ConfigText("A:\\", "@:\\", "1", "0", {"SUB 0 0 s"}); }, CrLf({"@@ @@", "any"}),
     LINE { return t.Cfg() + ":2: warning: SubProgramDir " + Quoted("@:\\") + NotInFull + GiveItFromItsDrive; },
     "SystemDir " + Quoted("A:\\") + NotInFull, 2},
    {{"drive_Z_and_the_character_after_it"},
     CONFIG { return ConfigText("Z:\\", "[:\\", "1", "0", {"SUB 0 0 s"}); }, CrLf({"@@ @@", "any"}),
     LINE { return t.Cfg() + ":2: warning: SubProgramDir " + Quoted("[:\\") + NotInFull + GiveItFromItsDrive; },
     "SystemDir " + Quoted("Z:\\") + NotInFull, 2},
    {{"drive_a_and_the_character_before_it"},
     CONFIG { return ConfigText("a:\\", "`:\\", "1", "0", {"SUB 0 0 s"}); }, CrLf({"@@ @@", "any"}),
     LINE { return t.Cfg() + ":2: warning: SubProgramDir " + Quoted("`:\\") + NotInFull + GiveItFromItsDrive; },
     "SystemDir " + Quoted("a:\\") + NotInFull, 2},
    {{"drive_z_and_the_character_after_it"},
     CONFIG { return ConfigText("z:\\", "{:\\", "1", "0", {"SUB 0 0 s"}); }, CrLf({"@@ @@", "any"}),
     LINE { return t.Cfg() + ":2: warning: SubProgramDir " + Quoted("{:\\") + NotInFull + GiveItFromItsDrive; },
     "SystemDir " + Quoted("z:\\") + NotInFull, 2},
    {{"SystemDir_on_a_server"}, CONFIG { return ConfigText("\\\\server\\bpq\\", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}), LINE { return "  SystemDir      " + Quoted("\\\\server\\bpq\\") + "  (line 1)"; },
     "SystemDir " + Quoted("\\\\server\\bpq\\") + NotInFull, 2},
    {{"SystemDir_relative_to_a_drive"}, CONFIG { return ConfigText("C:BPQ\\", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}),
     LINE {
         return t.Cfg() + ":1: warning: SystemDir \"C:BPQ\\\\\" is not given in full: BPQ32 starts the program in its "
                          "own folder, not in the program's; give the folder from its drive, as \"C:\\BPQ\\\"";
     },
     "", 2},
    {{"SystemDir_of_the_root_of_the_current_drive"}, CONFIG { return ConfigText("\\BPQ\\", t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}),
     LINE {
         return t.Cfg() + ":1: warning: SystemDir \"\\\\BPQ\\\\\" is not given in full: BPQ32 starts the program in "
                          "its own folder, not in the program's; give the folder from its drive, as \"C:\\BPQ\\\"";
     },
     "", 2},
    {{"RECORD_0_with_a_section_for_each_language"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "1", "0"); },
     CrLf({"@@ 1", "English", "@@ @@", "any"}),
     LINE {
         return t.Cfg() + ":1: warning: BPQ32 passes every caller a RECORD of 0 (it keeps no INF.SYS), so every "
                          "caller reads record 0 of the user file and gets the section of its language; a section "
                          "text of one \"@@ @@\" section shows every caller the same";
     },
     "", 1},
    {{"RECORD_0_with_one_section_for_every_caller"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any", "@@ 1", "never shown"}),
     LINE {
         return t.InFolder("PG.TXT") + ":3: warning: this section is never shown: every number its header "
                                       "selects is selected by an earlier header, and the first one wins";
     },
     "passes every caller a RECORD of 0", 1},
    {{"RECORD_0_with_one_section"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "1", "0"); },
     CrLf({"@@ @@", "any"}), NO_LINE, "passes every caller a RECORD of 0", 1},
    {{"more_than_4_KiB"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "1", "0"); }, SectionOfBytes(5000),
     LINE {
         return t.Cfg() + ":3: warning: a caller can get 5000 bytes: BPQ32 reads the output only after the program "
                          "has ended, and more than its pipe holds (the system's choice; 4 KiB always fit) blocks the "
                          "program until BPQ32 ends it after 5 seconds; keep the output within 4096 bytes";
     },
     "", 1},
    {{"exactly_4_KiB"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "1", "0"); }, SectionOfBytes(4096),
     NO_LINE, "bytes: BPQ32 reads the output only after", 1},
    {{"4_KiB_and_one_byte"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "1", "0"); }, SectionOfBytes(4097),
     LINE {
         return t.Cfg() + ":3: warning: a caller can get 4097 bytes: BPQ32 reads the output only after the program "
                          "has ended, and more than its pipe holds (the system's choice; 4 KiB always fit) blocks the "
                          "program until BPQ32 ends it after 5 seconds; keep the output within 4096 bytes";
     },
     "", 1},
    {{"relative_SubProgramDir"}, CONFIG { return ConfigText(t.Folder(), "./", "2", "0", {"SUB 0 0 sub.exe"}); }, "",
     LINE {
         return t.Cfg() + ":2: warning: SubProgramDir \"./\" is not given in full: BPQ32 starts the program in its "
                          "own folder, not in the program's; give the folder from its drive, as \"C:\\BPQ\\\"";
     },
     "", 1},
    {{"sub_program_within_5_seconds"}, CONFIG { return ConfigText(t.Folder(), "D:\\PG\\", "2", "0", {"SUB 0 0 s"}); },
     "",
     LINE {
         return t.Cfg() + ":2: warning: BPQ32 ends the program after 5 seconds, a sub-program with it, and the caller "
                          "gets \"Problem running PG program\" instead of the output: a sub-program must end within "
                          "them";
     },
     "SubProgramDir " + Quoted("D:\\PG\\") + NotInFull, 1},
    {{"SubProgramDir_without_a_sub_program"}, CONFIG { return ConfigText(t.Folder(), "./", "2", "0"); }, "", NO_LINE,
     "SubProgramDir \"./\"" + NotInFull, 1},
    {{"RunMode_2"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "2", "0"); }, "",
     LINE {
         return t.Cfg() + ":3: warning: RunMode 2: BPQ32 shows the command lines to the caller as text instead of "
                          "running them (status 3)";
     },
     "", 1},
    {{"Action_2_with_EndOption_0"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "2", "0", {"I7ABC 2 0 B"}); },
     "",
     LINE {
         return t.Cfg() + ":5: warning: BPQ32 shows the command line of \"I7ABC\" to the caller as text instead of "
                          "running it (its status 3: the caller's next line calls the program again)";
     },
     "", 1},
    {{"Action_2_with_EndOption_1"}, CONFIG { return ConfigText(t.Folder(), t.Folder(), "2", "0", {"I7ABC 2 1 B"}); },
     "",
     LINE {
         return t.Cfg() + ":5: warning: BPQ32 shows the command line of \"I7ABC\" to the caller as text instead of "
                          "running it (its status 2 disconnects the caller)";
     },
     "", 1},
};

using Bpq32FindingTest = table::Of<HostCheckTest, Bpq32Case>;

TEST_P(Bpq32FindingTest, ReportHoldsItsLine)
{
    REQUIRE_POSIX("WindowsCheckTest holds BPQ32's cases on Windows, with its folders");
    const Bpq32Case &c = GetParam();
    Write("PG.CFG", c.Configuration(*this));
    // The section text, the command file and the user file are written for each row, whichever of
    // them its RunMode needs, so that rows differ only in what they name.
    Write("PG.TXT", c.Text);
    Write("PG.CMD", CrLf({"B"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    RunResult check = RunCheck({"--host", "bpq32", program_});
    if (c.Line) {
        // The line breaks on both sides make this a match of a whole line: a longer line that
        // merely contains the text does not pass.
        EXPECT_NE(check.Output.find("\n" + c.Line(*this) + "\n"), std::string::npos) << check.Output;
    }
    // Without this test a row with no Absent text would fail, since an empty string is found at
    // position 0 of any report.
    if (!c.Absent.empty()) {
        EXPECT_EQ(check.Output.find(c.Absent), std::string::npos) << check.Output;
    }
    EXPECT_EQ(check.Status, c.Status) << check.Output;
    EXPECT_EQ(check.Errors, "");
}

// GoogleTest takes only unique names of letters, digits and underscores for the rows, so what
// RowName gives for a row must keep to that.
INSTANTIATE_TEST_SUITE_P(Check, Bpq32FindingTest, ::testing::ValuesIn(Bpq32Cases), table::RowName{});

// Each exit status the program can give, and what --as says each host does
// with it, behind the program's own output and status for the same caller.
struct StatusCase : table::Row {
    std::string RunMode;
    std::string EndOption;
    // The words behind --as: callsign, N, flags, record, then what the caller typed. The program's
    // own run gets the same list, which makes the two comparable.
    std::vector<std::string> Caller;
    std::vector<std::pair<std::string, std::string>> Meanings;  // --host (empty: none), what it does
    bool CommandFileIsFolder = false;  // its open fails as access denied: status 5
};

// Shared by the rows for status 3 and status 5, which BPQ32 treats alike. It stands above the
// table because the rows copy it while they are initialised.
const std::string Bpq32ShowsText =
    "shows the output as text, and the caller's next line calls the program again with the same N";

// The expected status stands only in a row's name; the test takes the real one from the program's
// run. The last row gets its status by asking for record 7 of a user file that holds one record.
const std::vector<StatusCase> StatusCases = {
    {{"section_status_0"}, "1", "0", {"I7ABC-1", "1", "0", "0"},
     {{"bpq32", "back to the BBS prompt"},
      {"fbb", "back to the BBS prompt"},
      {"", "FBB back to the BBS prompt; LinBPQ back to the BBS prompt"}}},
    {{"Action_1_with_EndOption_1_status_1"}, "2", "0", {"TXT-1", "1", "0", "0"},
     {{"bpq32", "the caller's next line calls the program again, with N one more"},
      {"fbb", "the caller's next line starts the program again"},
      {"linbpq", "the caller's next line starts the program again"}}},
    {{"section_with_EndOption_1_status_2"}, "1", "1", {"I7ABC-1", "1", "0", "0"},
     {{"bpq32", "disconnects the caller"}, {"fbb", "disconnects the caller"}, {"linbpq", "disconnects the caller"}}},
    {{"relay_status_3"}, "2", "0", {"I7ABC-1", "1", "0", "0", "ALL"},
     {{"bpq32", Bpq32ShowsText},
      {"fbb", "runs the first 300 bytes of the output as BBS commands"},
      {"linbpq", "shows the output as text, the caller stays in the program"}}},
    {{"command_file_that_cannot_be_opened_status_5"}, "2", "0", {"I7ABC-1", "1", "0", "0"},
     {{"bpq32", Bpq32ShowsText},
      {"fbb", "one of FBB's further variants"},
      {"linbpq", "shows the output as text, the caller stays in the program"},
      {"", "FBB one of FBB's further variants; LinBPQ shows the output as text, the caller stays in the program"}},
     true},
    {{"record_beyond_the_user_file_status_100"}, "1", "0", {"I7ABC-1", "1", "0", "7"},
     {{"bpq32", "no meaning of BPQ32's own"},
      {"fbb", "no meaning of FBB's own"},
      {"linbpq", "prints an error and the prompt"},
      {"", "FBB no meaning of FBB's own; LinBPQ prints an error and the prompt"}}},
};

using StatusMeaningTest = table::Of<HostCheckTest, StatusCase>;

TEST_P(StatusMeaningTest, EachHostSaysWhatItDoes)
{
    REQUIRE_POSIX("the command file that is a folder; WindowsCheckTest holds BPQ32's statuses on Windows");
    const StatusCase &c = GetParam();
    // The TXT slot is in each row's setup, but only the caller TXT-1 matches it; its own action
    // and EndOption, 1 and 1, then count instead of the row's RunMode 2 and EndOption 0. The other
    // callers go by the row's values.
    Write("PG.CFG", ConfigText(Folder(), Folder(), c.RunMode, c.EndOption, {"TXT 1 1 Closed for today"}));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    if (c.CommandFileIsFolder)
        MakeFolder("PG.CMD");
    else
        Write("PG.CMD", CrLf({"HELLO &1"}));
    // One run serves all hosts of the row, as the host changes only what the check says of the
    // status. It has to come after the files are written.
    RunResult program = Run(c.Caller);
    for (const auto &[host, meaning] : c.Meanings) {
        // Names the host in a failure message, as several are checked in one test.
        SCOPED_TRACE(host.empty() ? "no host" : host);
        std::vector<std::string> words;
        if (!host.empty())
            words = {"--host", host};
        words.push_back(program_);
        // --as must come behind PROGRAM and its words last, because it takes all that follows:
        // --host fbb PROGRAM --as I7ABC-1 1 0 0 ALL.
        words.push_back("--as");
        words.insert(words.end(), c.Caller.begin(), c.Caller.end());
        RunResult check = RunCheck(words);
        // The meaning must follow the shown run directly and end its line, so a report with a
        // different status, or with more text behind the meaning, fails.
        EXPECT_NE(check.Output.find(ShownRun(program) + " " + meaning + "\n"), std::string::npos)
            << check.Output << "\nprogram:\n"
            << program.Output;
        // The check's own exit status is not compared here; an empty standard error shows that it
        // did not break off with a message.
        EXPECT_EQ(check.Errors, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Check, StatusMeaningTest, ::testing::ValuesIn(StatusCases), table::RowName{});

}  // namespace
