// bbspg-check.exe on what only Windows has: its advice for line ends and
// folders, the sub-programs that CreateProcessA will not start (batch files,
// device names, forbidden characters, files it does not load) held against
// bbspg.exe itself, and what BPQ32 makes of a setup.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "../check/CheckRun.h"
#include "Fixtures.h"
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <filesystem>
#include <functional>

namespace {

// A text as the check quotes it: backslashes and quotes escaped.
std::string Quoted(const std::string &text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Gives these tests a suite name of their own on top of the inherited folder and run helpers; the
// table fixtures below build on it, and the rows' Arrange functions work through it.
class WindowsCheckTest : public CheckProgramTest {};

// The line feeds on both sides make this match a whole line and not a piece of a longer one; the
// very first line of an output has none before it and would not be found. Being a macro, it
// reports a failure at the line of the test that uses it.
#define EXPECT_LINE(result, line) \
    EXPECT_NE((result).Output.find("\n" + std::string(line) + "\n"), std::string::npos) << (result).Output

TEST_F(WindowsCheckTest, LineEndsAndFolders)
{
    Write("PG.CFG", "./\n./\n2\n0\n-----\n");
    RunResult linux = RunCheck({"PG"});
    EXPECT_EQ(linux.Status, 2);
    EXPECT_LINE(linux, Cfg() + ":1: error: the lines end in LF alone (written on Linux): the program ends a line only "
                               "at a CR, so it reads the whole file as one line; save it again with Windows (CR LF) "
                               "line ends");

    WriteGoodSetup(Folder(), "1");
    std::string sys = Folder() + "sys";
    Write("PG.CFG", ConfigText(sys, Folder(), "1", "0"));
    RunResult open = RunCheck({"PG"});
    EXPECT_LINE(open, Cfg() + ":1: warning: SystemDir " + Quoted(sys) + " has no closing \"\\\\\" (or \"/\"): the "
                              "program joins it to the file name as it stands; write " + Quoted(sys + "\\"));
    // The folder without its "\" is what is wrong, and the advice names it.
    EXPECT_LINE(open, Cfg() + ":1: error: the user file " + sys + "INF.SYS does not exist: SystemDir " + Quoted(sys) +
                              " has no closing \"\\\\\", so " + NoUserFileGets + "); set SystemDir to the folder of "
                              "the user file, from its drive, with its closing \"\\\\\"");
    Write("PG.CFG", ConfigText(sys + "\\", Folder(), "1", "0"));
    RunResult missing = RunCheck({"PG"});
    EXPECT_LINE(missing, Cfg() + ":1: error: the user file " + sys + "\\INF.SYS cannot be opened: SystemDir " +
                                 Quoted(sys + "\\") + " names no folder that exists (a part of it is missing or is a "
                                 "file), so " + NoUserFileGets + "); set SystemDir to the folder of the user file, "
                                 "from its drive, with its closing \"\\\\\"");
    // Both ways of closing a folder are Windows' own.
    MakeFolder("sys");
    Write("sys\\INF.SYS", UserRecord("I7ABC", 0));
    for (const char *closing : {"\\", "/"}) {
        SCOPED_TRACE(closing);
        Write("PG.CFG", ConfigText(sys + closing, Folder(), "1", "0"));
        RunResult closed = RunCheck({"PG"});
        EXPECT_EQ(closed.Status, 0) << closed.Output;
        EXPECT_NE(closed.Output.find("0 errors, 0 warnings\n"), std::string::npos) << closed.Output;
    }
}

// One sub-program and what becomes of it. Arrange puts the file in place before either program
// runs, and does nothing where the file is to be missing or the name alone decides.
struct WindowsStartCase : table::Row {
    std::function<void(WindowsCheckTest &)> Arrange;
    std::string Text;    // the slot's Text, under the case folder
    std::string Reason;  // what the check says of it; empty: it starts
};

using WindowsStartTest = table::Of<WindowsCheckTest, WindowsStartCase>;

// Opens the lambda of a row, with the running test as t. Rows with an empty body leave t unused,
// which the attribute allows without a warning.
#define ARRANGE []([[maybe_unused]] WindowsCheckTest & t)

const std::vector<WindowsStartCase> WindowsStartCases = {
    {"program_file",
     ARRANGE {
         SubProgram what;
         what.Print = SubProgram::Words::None;
         what.Text = "STARTED\n";
         t.WriteSubProgram("sub.exe", what);
     },
     "sub.exe", ""},
    {"missing", ARRANGE {}, "sub.exe", "does not exist"},
    {"folder_missing", ARRANGE {}, "nodir\\sub.exe", "lies in a folder that does not exist"},
    {"batch_file", ARRANGE { t.Write("sub.bat", "@echo STARTED\r\n"); }, "sub.bat",
     "is a batch file (.bat or .cmd), which the program never starts: only a command interpreter runs it, and the "
     "caller's words must never reach one"},
    {"command_script_in_capitals", ARRANGE { t.Write("SUB.CMD", "@echo STARTED\r\n"); },
     "SUB.CMD", "is a batch file (.bat or .cmd), which the program never starts: only a command interpreter runs it, "
                "and the caller's words must never reach one"},
    // Windows drops a name's trailing spaces and dots: the file is sub.bat.
    {"batch_file_named_with_a_trailing_space", ARRANGE { t.Write("sub.bat", "@echo STARTED\r\n"); }, "sub.bat ",
     "is a batch file (.bat or .cmd), which the program never starts: only a command interpreter runs it, and the "
     "caller's words must never reach one"},
    {"batch_file_named_with_trailing_dots_and_spaces", ARRANGE { t.Write("SUB.CMD", "@echo STARTED\r\n"); },
     "sub.cmd. .", "is a batch file (.bat or .cmd), which the program never starts: only a command interpreter runs "
                   "it, and the caller's words must never reach one"},
    {"device_name", ARRANGE {}, "CON",
     "has a name that Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any "
     "extension)"},
    {"device_name_with_an_extension", ARRANGE {}, "AUX.txt",
     "has a name that Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any "
     "extension)"},
    {"forbidden_character", ARRANGE {}, "what?.exe",
     "has a name with a character that Windows does not take in names (< > : \" | ? * or a control character)"},
    {"text_file", ARRANGE { t.Write("sub.exe", "echo STARTED\r\n"); }, "sub.exe",
     "is no program file (.exe) that Windows loads"},
    {"program_file_cut_short",
     ARRANGE { t.Write("sub.exe", ReadFile(SystemPath(BBSPG_SUB_PROGRAM)).substr(0, 300)); },
     "sub.exe", "is a program file that the system cannot load (cut short or malformed)"},
    {"folder", ARRANGE { t.MakeFolder("sub.exe"); }, "sub.exe",
     "is no file (a folder, a device or a FIFO)"},
};

TEST_P(WindowsStartTest, CheckSaysWhatCreateProcessDoes)
{
    const WindowsStartCase &c = GetParam();
    c.Arrange(*this);
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"SUB 0 0 " + c.Text}));
    Write("PG.CMD", "");
    std::string path = Folder() + c.Text;
    // The program runs first, and its real result is what the check's forecast for the same caller
    // is compared with.
    RunResult program = Run({"SUB-1", "5", "0", "12"});
    RunResult check = RunCheck({"PG", "--as", "SUB-1", "5", "0", "12"});
    EXPECT_EQ(check.Errors, "");
    if (c.Reason.empty()) {
        EXPECT_EQ(program.Output, "STARTED\n");
        EXPECT_LINE(check, "  Sub-program    " + path + " would be started (the check never starts it) with the "
                                                        "arguments \"SUB-1\" \"5\" \"0\" \"12\"");
        // The report's own "started" is in small letters, so STARTED in capitals can come only
        // from the sub-program itself.
        EXPECT_EQ(check.Output.find("STARTED"), std::string::npos) << "the check started it";
        EXPECT_EQ(check.Status, 0) << check.Output;
        // What follows holds only for sub-programs that cannot be started.
        return;
    }
    EXPECT_EQ(program.Status, 0);
    // The program may stay silent or send its message, depending on the row; both are accepted
    // here, and the check then has to name the one that happened.
    EXPECT_TRUE(program.Output.empty() || program.Output == SubProgramNotFound) << program.Output;
    EXPECT_NE(check.Output.find("  Sub-program    " + path + " cannot be started: it " + c.Reason + "\n" +
                                ShownRun(program)),
              std::string::npos)
        << check.Output << "\nprogram:\n" << program.Output;
    // Taken from the real run and not from the table, so the warning must agree with what the
    // caller was in fact sent.
    std::string gets = program.Output.empty() ? "nothing" : "\"Sottoprogramma PG non trovato !!!\"";
    EXPECT_NE(check.Output.find(Cfg() + ":5: warning: the sub-program of \"SUB\", " + path + ", " + c.Reason +
                                ": the caller gets " + gets + " and status 0; "),
              std::string::npos)
        << check.Output;
    // Warnings without an error give 1; a clean setup gives 0 and an error 2.
    EXPECT_EQ(check.Status, 1);
}

INSTANTIATE_TEST_SUITE_P(Check, WindowsStartTest, ::testing::ValuesIn(WindowsStartCases), table::RowName());

// A row's configuration is made from the case folder's name; its line of
// the report follows the configuration file's name.
struct Bpq32Case : table::Row {
    // A function and not a finished text, since the case folder is known only while the test runs,
    // after the table has been built. The rows' lambdas capture nothing, so a plain pointer can
    // hold them.
    std::string (*Configuration)(const std::string &folder);
    std::string Text;
    std::string Line;
};

const std::vector<Bpq32Case> Bpq32Cases = {
    {"relative_folder", [](const std::string &folder) { return ConfigText("./", folder, "1", "0"); },
     CrLf({"@@ @@", "any"}),
     ":1: warning: SystemDir \"./\" is not given in full: BPQ32 starts the program in its own folder, "
     "not in the program's; give the folder from its drive, as \"C:\\BPQ\\\""},
    {"RECORD_0", [](const std::string &folder) { return ConfigText(folder, folder, "1", "0"); },
     CrLf({"@@ 1", "English", "@@ @@", "any"}),
     ":1: warning: BPQ32 passes every caller a RECORD of 0 (it keeps no INF.SYS), so every caller "
     "reads record 0 of the user file and gets the section of its language; a section text of one "
     "\"@@ @@\" section shows every caller the same"},
    {"more_than_4_KiB", [](const std::string &folder) { return ConfigText(folder, folder, "1", "0"); }, OneSectionOfLines(50, 98),
     ":3: warning: a caller can get 5000 bytes: BPQ32 reads the output only after the program has "
     "ended, and more than its pipe holds (the system's choice; 4 KiB always fit) blocks the program "
     "until BPQ32 ends it after 5 seconds; keep the output within 4096 bytes"},
    {"sub_program_within_5_seconds",
     [](const std::string &folder) { return ConfigText(folder, folder, "2", "0", {"SUB 0 0 sub.exe"}); }, "",
     ":2: warning: BPQ32 ends the program after 5 seconds, a sub-program with it, and the caller gets "
     "\"Problem running PG program\" instead of the output: a sub-program must end within them"},
    {"RunMode_2", [](const std::string &folder) { return ConfigText(folder, folder, "2", "0"); }, "",
     ":3: warning: RunMode 2: BPQ32 shows the command lines to the caller as text instead of running "
     "them (status 3)"},
    {"Action_2", [](const std::string &folder) { return ConfigText(folder, folder, "2", "1", {"I7ABC 2 1 B"}); }, "",
     ":5: warning: BPQ32 shows the command line of \"I7ABC\" to the caller as text instead of running "
     "it (its status 2 disconnects the caller)"},
};

using Bpq32Test = table::Of<WindowsCheckTest, Bpq32Case>;

TEST_P(Bpq32Test, CheckWarnsOfWhatBpq32Does)
{
    const Bpq32Case &c = GetParam();
    // The user file and the command file are the same for every row; the configuration and the
    // section text alone make the difference.
    Write("INF.SYS", UserRecord("I7ABC", 0));
    Write("PG.CMD", CrLf({"B"}));
    Write("PG.CFG", c.Configuration(Folder()));
    Write("PG.TXT", c.Text);
    RunResult check = RunCheck({"--host", "bpq32", "PG"});
    EXPECT_LINE(check, Cfg() + c.Line);
    // This is the check's own status for a setup with warnings, not the 2 or 3 with which the
    // program would end in some of the rows.
    EXPECT_EQ(check.Status, 1) << check.Output;
}

INSTANTIATE_TEST_SUITE_P(Check, Bpq32Test, ::testing::ValuesIn(Bpq32Cases), table::RowName());

// A report that a sysop saves into a file is a Windows text file: every
// line ends in CR LF, on standard error too.
struct CrLfCase : table::Row {
    std::vector<std::string> Words;
    bool Output;  // standard output holds text
};

// The unknown option sets no demand on standard output, so an empty one is accepted there.
const std::vector<CrLfCase> CrLfCases = {
    {"as_caller", {"PG", "--as", "I7ABC", "1", "0", "0"}, true},
    {"help", {"--help"}, true},
    {"unknown_option", {"--bogus"}, false},
};

using ReportTest = table::Of<WindowsCheckTest, CrLfCase>;

TEST_P(ReportTest, LinesEndInCrLf)
{
    const CrLfCase &c = GetParam();
    WriteGoodSetup(Folder(), "1");
    RunOptions options;
    options.WorkingFolder = Folder();
    // The other tests look for lines with a bare LF around them, while this one needs each CR as
    // it was written, so it starts the program file directly and not through RunCheck.
    RunResult raw = RunProgramFile(Check, c.Words, options);
    // An empty output has no line feeds at all and would pass the count below without proving
    // anything.
    ASSERT_FALSE(c.Output && raw.Output.empty());
    for (const std::string *text : {&raw.Output, &raw.Errors}) {
        // Counts all line feeds and those with a CR just before them; equal counts mean that no
        // line ends in LF alone. "a\r\nb\n" gives 2 and 1 and fails. The test for i > 0 keeps a
        // leading LF from reading before the text.
        std::size_t feeds = 0, ends = 0;
        for (std::size_t i = 0; i < text->size(); ++i) {
            feeds += (*text)[i] == '\n';
            ends += (*text)[i] == '\n' && i > 0 && (*text)[i - 1] == '\r';
        }
        EXPECT_EQ(feeds, ends) << *text;
        // The counts do not notice a last line without an end, so that is checked apart. An empty
        // text is let through first, as back() needs at least one character.
        EXPECT_TRUE(text->empty() || text->back() == '\n') << *text;
    }
}

INSTANTIATE_TEST_SUITE_P(Check, ReportTest, ::testing::ValuesIn(CrLfCases), table::RowName());

// What BPQ32 does with each status, and --as equal to bbspg.exe.
struct Bpq32StatusCase : table::Row {
    // Goes into the configuration as it stands; the two rows differ in nothing else that is
    // written, so the change in meaning comes from it.
    std::string EndOption;
    std::string Meaning;  // what the check says BPQ32 does
};

const std::vector<Bpq32StatusCase> Bpq32StatusCases = {
    {"EndOption_0", "0",
     "shows the output as text, and the caller's next line calls the program again with the same N"},
    {"EndOption_1", "1", "disconnects the caller"},
};

using Bpq32StatusTest = table::Of<WindowsCheckTest, Bpq32StatusCase>;

TEST_P(Bpq32StatusTest, AsCallerSaysWhatBpq32DoesWithIt)
{
    const Bpq32StatusCase &c = GetParam();
    Write("PG.CMD", CrLf({"HELLO &1"}));
    Write("PG.CFG", ConfigText("./", "./", "2", c.EndOption));
    // Both runs get the same caller words, so the check's view of the caller can be compared with
    // a real run.
    RunResult program = Run({"I7ABC", "1", "0", "0", "ALL"});
    RunResult check = RunCheck({"--host", "bpq32", "PG", "--as", "I7ABC", "1", "0", "0", "ALL"});
    // The meaning must follow the shown run on the same line and end it, which ties it to that
    // run's result and not to some other place in the report.
    EXPECT_NE(check.Output.find(ShownRun(program) + " " + c.Meaning + "\n"), std::string::npos) << check.Output;
}

INSTANTIATE_TEST_SUITE_P(Check, Bpq32StatusTest, ::testing::ValuesIn(Bpq32StatusCases), table::RowName());

}  // namespace
