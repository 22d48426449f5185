// bbspg-check end to end: one small setup for each finding, with the exact
// line it prints and the exit status; --as for each run mode and each
// Action, compared byte for byte with what the program itself writes and
// returns for the same caller and files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

const std::string Check = BBSPG_CHECK_EXECUTABLE;

// The program's output as the check shows it: \r, \n, \t, \\ and \xNN
// visible, a line break behind each \n.
std::string Visible(const std::string &bytes)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\\')
            shown += "\\\\";
        else if (c < 32 || c == 127)
            shown += std::string("\\x") + Hex[c >> 4] + Hex[c & 15];
        else
            shown += static_cast<char>(c);
    }
    if (!shown.empty() && shown.back() != '\n')
        shown += "\n";
    return shown;
}

class CheckTest : public ProgramTest {
public:
    // The cases of the finding table arrange their files through these.
    using ProgramTest::Folder;
    using ProgramTest::InFolder;
    using ProgramTest::Write;

    // A RunMode 1 setup in which nothing is wrong.
    void WriteGoodSections()
    {
        Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0"));
        Write("PG.TXT", CrLf({"@@ 1", "one", "@@ @@", "any"}));
        Write("INF.SYS", UserRecord("I7ABC", 0) + UserRecord("I7XYZ", 1));
    }

    void WriteScript(const std::string &name, const std::string &text, mode_t mode = 0755)
    {
        Write(name, text);
        ASSERT_EQ(chmod(InFolder(name).c_str(), mode), 0);
    }

    // Run in the case folder, as the BBS runs the program in its folder.
    RunResult RunCheck(std::vector<std::string> arguments) const
    {
        RunOptions options;
        options.WorkingFolder = Folder();
        return RunProgramFile(Check, arguments, options);
    }

    std::string Cfg() const { return InFolder("PG.CFG"); }
    std::string Txt() const { return InFolder("PG.TXT"); }
    std::string Cmd() const { return InFolder("PG.CMD"); }
};

struct FindingCase {
    std::string Name;
    std::function<void(CheckTest &)> Arrange;
    std::vector<std::string> Options;  // in front of PROGRAM
    std::function<std::string(const CheckTest &)> Line;
    int Status;
};

#define SETUP [](CheckTest & t)
#define LINE [](const CheckTest &t)

TEST_F(CheckTest, GoodSetupHasNoFinding)
{
    WriteGoodSections();
    RunResult result = RunCheck({program_});
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("0 errors, 0 warnings\n"), std::string::npos) << result.Output;
    EXPECT_EQ(result.Errors, "");
    EXPECT_NE(result.Output.find("User file      " + Folder() + "INF.SYS  (720 bytes, 2 records of 360 bytes)\n"),
              std::string::npos)
        << result.Output;
}

TEST_F(CheckTest, EachFindingHasItsLine)
{
    std::vector<FindingCase> cases = {
        {"configuration with LF line ends",
         SETUP { t.Write("PG.CFG", "./\n./\n2\n0\n-----\n"); },
         {},
         LINE {
             return t.Cfg() + ":1: error: the lines end in LF alone (written on Linux): the program ends a line only "
                              "at a CR, so it reads the whole file as one line; convert it with: sed -i 's/\\r*$/\\r/' " +
                    t.Cfg() + " (or: unix2dos " + t.Cfg() + ")";
         },
         2},
        {"bad EndOption",
         SETUP { t.Write("PG.CFG", ConfigText("./", "./", "2", "7")); },
         {},
         LINE {
             return t.Cfg() + ":4: error: EndOption reads as 7: every caller gets \"Parameter number 3 has been set to 7 "
                              "but it can really only be set to 0 or 1\"; the fourth line that is no comment must be 0 "
                              "or 1";
         },
         2},
        {"no configuration",
         SETUP { (void)t; },
         {},
         LINE {
             return t.Cfg() + ": error: the configuration file cannot be opened (nor its lower-case name): every caller "
                              "gets \"Error !!! Cannot find configuration file !!!\"; write it beside the program, named "
                              "after it";
         },
         2},
        {"line over 255 characters",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.TXT", CrLf({"@@ @@", std::string(300, 'x')}));
         },
         {},
         LINE {
             return t.Txt() + ":2: warning: line of 300 characters: the program reads its first 255 and skips the other "
                              "45; split it or shorten it";
         },
         1},
        {"Ctrl-Z before the end",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
             t.Write("PG.CMD", CrLf({"A"}) + "\x1a" + CrLf({"B"}));
         },
         {},
         LINE {
             return t.Cmd() + ":2: warning: a Ctrl-Z (byte 26) ends the text here: the program never reads the 3 bytes "
                              "behind it; remove it if they are meant to be read";
         },
         1},
        {"SystemDir without its closing /",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.CFG", ConfigText(t.Folder() + "sys", t.Folder(), "1", "0"));
         },
         {},
         LINE {
             return t.Cfg() + ":1: warning: SystemDir \"" + t.Folder() + "sys\" has no closing \"/\": the program joins "
                              "it to the file name as it stands; write \"" + t.Folder() + "sys/\"";
         },
         2},
        {"user file missing",
         SETUP {
             t.WriteGoodSections();
             std::remove(t.InFolder("INF.SYS").c_str());
         },
         {},
         LINE {
             return t.Cfg() + ":1: error: the user file " + t.Folder() + "INF.SYS cannot be opened (nor its name with "
                              "inf.sys in lower case): every caller gets \"Error !!! Cannot find INF.SYS file !!!\"; set "
                              "SystemDir to the folder of the BBS's inf.sys, with its closing \"/\"";
         },
         2},
        {"user file of no whole number of records",
         SETUP {
             t.WriteGoodSections();
             t.Write("INF.SYS", std::string(500, 'x'));
         },
         {},
         LINE {
             return t.InFolder("INF.SYS") + ": warning: the size is a whole number of neither 360- nor 380-byte records: "
                                            "the last record is cut, and the program cannot tell the layout from the "
                                            "size; is this the BBS's user file?";
         },
         1},
        {"user file layout that cannot be told",
         SETUP {
             t.WriteGoodSections();
             t.Write("INF.SYS", std::string(6840, '\0'));
         },
         {},
         LINE {
             return t.InFolder("INF.SYS") + ": warning: the layout (records of 360 or of 380 bytes) cannot be told from "
                                            "the file: each caller is read in the layout in which the caller's own "
                                            "record begins with the callsign, else in that of 360";
         },
         1},
        {"Action that is none of 0, 1, 2",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 7 0 x"}));
             t.Write("PG.CMD", "");
         },
         {},
         LINE {
             return t.Cfg() + ":5: warning: Action 7 is none of 0, 1, 2: for \"I7ABC\" the program does nothing and goes "
                              "on with the run mode; 0 runs a sub-program, 1 writes the text, 2 writes it as a command "
                              "line";
         },
         1},
        {"callsign listed twice",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 first", "i7abc 1 0 second"}));
             t.Write("PG.CMD", "");
         },
         {},
         LINE {
             return t.Cfg() + ":6: warning: the callsign \"I7ABC\" is listed already in line 5: only the first line "
                              "acts; remove one of them";
         },
         1},
        {"callsign longer than six characters",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"IK7ABCDE 1 0 x"}));
             t.Write("PG.CMD", "");
         },
         {},
         LINE {
             return t.Cfg() + ":5: warning: the callsign \"IK7ABCDE\" is longer than six characters: the program keeps "
                              "\"IK7ABC\", which matches every caller whose callsign begins with it";
         },
         1},
        {"callsign with its SSID",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC-1 1 0 x"}));
             t.Write("PG.CMD", "");
         },
         {},
         LINE {
             return t.Cfg() + ":5: warning: the callsign \"I7ABC-1\" holds a \"-\": the program looks callers up by "
                              "their callsign without \"-\" and SSID, so this line never matches; write the callsign "
                              "alone";
         },
         1},
        {"sub-program missing",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", t.Folder(), "2", "0", {"I7ABC 0 0 quiz"}));
             t.Write("PG.CMD", "");
         },
         {},
         LINE {
             return t.Cfg() + ":5: warning: the sub-program of \"I7ABC\", " + t.Folder() + "quiz, does not exist: the "
                              "caller gets \"Sottoprogramma PG non trovato !!!\" and status 0; put the program there, or "
                              "mend SubProgramDir or the name (the name is the rest of the line, spaces included)";
         },
         1},
        {"sub-program not executable",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", t.Folder(), "2", "0", {"I7ABC 0 0 quiz"}));
             t.Write("PG.CMD", "");
             t.WriteScript("quiz", "#!/bin/sh\n", 0644);
         },
         {},
         LINE {
             return t.Cfg() + ":5: warning: the sub-program of \"I7ABC\", " + t.Folder() + "quiz, is not executable: it "
                              "cannot be started, and the caller gets nothing and status 0; chmod +x it";
         },
         1},
        {"script without #!",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", t.Folder(), "2", "0", {"I7ABC 0 0 quiz"}));
             t.Write("PG.CMD", "");
             t.WriteScript("quiz", "echo hello\n");
         },
         {},
         LINE {
             return t.Cfg() + ":5: warning: the sub-program of \"I7ABC\", " + t.Folder() + "quiz, is neither a program "
                              "file nor a script that begins with \"#!\": it cannot be started (there is no shell), and "
                              "the caller gets nothing and status 0; begin the script with a line such as #!/bin/sh";
         },
         1},
        {"header whose last selector carries spaces",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.TXT", CrLf({"@@ 1 2 ", "one or two", "@@ @@", "any"}));
         },
         {},
         LINE {
             return t.Txt() + ":1: warning: the selector \"2 \" carries the spaces at the end of the line and so selects "
                              "nothing; remove them";
         },
         1},
        {"selector that is no number",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.TXT", CrLf({"@@ en", "English", "@@ @@", "any"}));
         },
         {},
         LINE {
             return t.Txt() + ":1: warning: the selector \"en\" is no number and selects nothing; a selector is the "
                              "beginning of the numbers it selects";
         },
         1},
        {"numbers that no section selects",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two"}));
         },
         {},
         LINE {
             return t.Txt() + ": warning: no section selects the numbers 3-9, 30-99, 0 (a caller's number is the "
                              "language byte of the user record plus one): those callers get no text; a last header "
                              "\"@@ @@\" selects every number";
         },
         1},
        {"section that is never shown",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 12", "twelve", "@@ @@", "any"}));
         },
         {},
         LINE {
             return t.Txt() + ":3: warning: this section is never shown: every number its header selects is selected by "
                              "an earlier header, and the first one wins";
         },
         1},
        {"section text missing",
         SETUP {
             t.WriteGoodSections();
             std::remove(t.Txt().c_str());
         },
         {},
         LINE {
             return t.Txt() + ": error: the section text cannot be opened: every caller that no exception diverts gets "
                              "\"Runtime error 002 at 0003:0001.\" and status 2; write it beside the program, named after "
                              "it";
         },
         2},
        {"command file missing",
         SETUP { t.Write("PG.CFG", ConfigText("./", "./", "2", "0")); },
         {},
         LINE {
             return t.Cmd() + ": error: the command file cannot be opened: every caller that no exception diverts gets "
                              "\"Runtime error 002 at 0002:0001.\" and status 2; write it beside the program, named after "
                              "it";
         },
         2},
        {"FBB macro in a section",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.TXT", CrLf({"@@ @@", "Costs 5$ a month, 100%"}));
         },
         {"--host", "fbb"},
         LINE {
             return t.Txt() + ":2: warning: FBB takes \"$ \" as one of its own macros ($ and % followed by a character); "
                              "for the character itself write it twice: \"Costs 5$$ a month, 100%%\"";
         },
         1},
        {"FBB: more than 300 bytes of commands",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
             t.Write("PG.CMD", CrLf({std::string(200, 'a'), std::string(200, 'b')}));
         },
         {"--host", "fbb"},
         LINE {
             return t.Cfg() + ":3: warning: the command file gives 404 bytes of commands, line ends included: with "
                              "status 3 FBB runs only the first 300; keep it within 300 bytes";
         },
         1},
        {"LinBPQ: relative SystemDir",
         SETUP {
             t.WriteGoodSections();
             t.Write("PG.CFG", ConfigText("./", t.Folder(), "1", "0"));
         },
         {"--host", "linbpq"},
         LINE {
             return t.Cfg() + ":1: warning: SystemDir \"./\" is relative: LinBPQ starts the program in its own base "
                              "folder, not in the program's; give the folder in full, from \"/\"";
         },
         1},
        {"LinBPQ: RunMode 2",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
             t.Write("PG.CMD", CrLf({"B"}));
         },
         {"--host", "linbpq"},
         LINE {
             return t.Cfg() + ":3: warning: RunMode 2: LinBPQ shows the command lines to the caller as text instead of "
                              "running them";
         },
         1},
        {"LinBPQ: Action 2",
         SETUP {
             t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 2 1 B"}));
             t.Write("PG.CMD", CrLf({"B"}));
         },
         {"--host", "linbpq"},
         LINE {
             return t.Cfg() + ":5: warning: LinBPQ shows the command line of \"I7ABC\" to the caller as text instead of "
                              "running it (its status 2 disconnects the caller)";
         },
         1},
        {"LinBPQ: more than 64 KiB of output",
         SETUP {
             t.WriteGoodSections();
             std::string text = CrLf({"@@ @@"});
             for (int i = 0; i < 700; ++i)
                 text += std::string(98, 'x') + "\r\n";
             t.Write("PG.TXT", text);
         },
         {"--host", "linbpq"},
         LINE {
             return t.Cfg() + ":3: warning: a caller can get 70000 bytes: LinBPQ reads the output only after the program "
                              "has ended, and more than 64 KiB blocks the program until LinBPQ kills it; keep the output "
                              "smaller";
         },
         1},
        {"LinBPQ: CR LF seen twice",
         SETUP { t.WriteGoodSections(); },
         {"--host", "linbpq"},
         LINE {
             return t.Cfg() + ": warning: LinBPQ's telnet callers see every CR as a line end, so each CR LF line end "
                              "arrives as CR LF LF, a blank line between the lines; its radio callers see them as they are";
         },
         1},
    };
    for (const FindingCase &c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char *name : {"PG.CFG", "PG.TXT", "PG.CMD", "INF.SYS", "quiz"})
            std::remove(InFolder(name).c_str());
        c.Arrange(*this);
        std::vector<std::string> words = c.Options;
        words.push_back(program_);
        RunResult result = RunCheck(words);
        EXPECT_EQ(result.Status, c.Status) << result.Output;
        EXPECT_NE(result.Output.find("\n" + c.Line(*this) + "\n"), std::string::npos) << result.Output;
        EXPECT_EQ(result.Errors, "");
    }
}

// What the check shows of the caller's run, from the program's own run.
std::string ShownRun(const RunResult &run)
{
    std::string bytes = std::to_string(run.Output.size()) + (run.Output.size() == 1 ? " byte\n" : " bytes\n");
    return "  Output         " + bytes + Visible(run.Output) + "  Exit status    " + std::to_string(run.Status) + ":";
}

TEST_F(CheckTest, AsCallerGivesWhatTheProgramGives)
{
    WriteScript("sub", "#!/bin/sh\necho never\n");
    struct Case {
        std::string Name;
        std::string RunMode;
        std::vector<std::string> Caller;
        std::string Decision;  // a line the check shows about what decided
    };
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two, with a tab\there", "@@ @@", "any"}));
    Write("PG.CMD", CrLf({"SP &1,B", "&2"}));
    Write("INF.SYS", UserRecord("I7ABC", 0, 380) + UserRecord("I7XYZ", 1, 380));
    for (const Case &c : std::vector<Case>{
             {"RunMode 1", "1", {"I7XYZ-1", "5", "0", "1"},
              "  User record    \"1\" in the layout of 380 bytes: section number 2\n"},
             {"RunMode 1, record beyond the file", "1", {"I7XYZ-1", "5", "0", "9"},
              "  the run ended while it read the user file\n"},
             {"RunMode 2", "2", {"I7ABC-1", "5", "0", "12", "ALL", "X,Y"}, "  Exception      no slot names the caller\n"},
             {"Action 1", "2", {"TXT-2", "5", "0", "12"}, "  Exception      slot 2 (Call \"TXT\", Action 1) decides\n"},
             {"Action 2", "1", {"CMD-2", "5", "0", "12", "A"}, "  Exception      slot 3 (Call \"CMD\", Action 2) decides\n"},
             {"Action 9", "2", {"SKIP-2", "5", "0", "12", "A"},
              "  Exception      slot 4 (Call \"SKIP\", Action 9): the run mode goes on\n"},
         }) {
        SCOPED_TRACE(c.Name);
        Write("PG.CFG", ConfigText(Folder(), Folder(), c.RunMode, "1",
                                   {"SUB 0 0 sub", "TXT 1 1 Closed $U", "CMD 2 0 PB &1,B", "SKIP 9 0 x"}));
        RunResult program = Run(c.Caller);
        std::vector<std::string> words = {"--host", "fbb", program_, "--as"};
        words.insert(words.end(), c.Caller.begin(), c.Caller.end());
        RunResult check = RunCheck(words);
        EXPECT_NE(check.Output.find(ShownRun(program)), std::string::npos) << check.Output << "\nprogram:\n"
                                                                           << program.Output;
        EXPECT_NE(check.Output.find(c.Decision), std::string::npos) << check.Output;
    }

    // Action 0: the sub-program is named, never started.
    Write("PG.CFG", ConfigText(Folder(), Folder(), "2", "0", {"SUB 0 0 sub"}));
    RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
    EXPECT_NE(check.Output.find("  Sub-program    " + Folder() +
                                "sub would be started (the check never starts it) with the arguments \"SUB-1\" \"5\" "
                                "\"0\" \"12\"\n  Exit status    the sub-program's: it runs in the program's place\n"),
              std::string::npos)
        << check.Output;
    EXPECT_EQ(check.Output.find("never\n"), std::string::npos);
    // A missing one: the program's own line, as the program gives it.
    Write("PG.CFG", ConfigText(Folder(), Folder(), "2", "0", {"SUB 0 0 missing"}));
    RunResult program = Run({"SUB-1", "5", "0", "12"});
    check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
    EXPECT_NE(check.Output.find("  Output         " + Visible(program.Output) + "  Exit status    0:"),
              std::string::npos)
        << check.Output;
}

TEST_F(CheckTest, WalkthroughSetupWrittenOnLinuxNamesTheLineEnds)
{
    // The README's first try: the files as an editor on Linux writes them.
    LinkProgram("info");
    Write("info.CFG", "# SystemDir: the folder of INF.SYS, with its closing /\n./\n"
                      "# SubProgramDir: the folder of sub-programs, with its closing /\n./\n"
                      "# RunMode 1: show the section of info.TXT for the caller's language\n1\n"
                      "# EndOption 0: back to the BBS prompt afterwards\n0\n-----\n");
    RunOptions options;
    options.WorkingFolder = Folder();
    RunResult result = RunProgramFile(Check, {"info"}, options);
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Output.find("./info.CFG:1: error: the lines end in LF alone (written on Linux): the program ends "
                                 "a line only at a CR, so it reads the whole file as one line; convert it with: sed -i "
                                 "'s/\\r*$/\\r/' ./info.CFG (or: unix2dos ./info.CFG)\n"),
              std::string::npos)
        << result.Output;
}

TEST_F(CheckTest, ArgumentsAndHelp)
{
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Shows;
    };
    for (const Case &c : std::vector<Case>{
             {{}, 3, "bbspg-check: no PROGRAM\nUsage: bbspg-check"},
             {{"--host"}, 3, "--host needs fbb or linbpq"},
             {{"--host", "dos", "x"}, 3, "--host needs fbb or linbpq"},
             {{"--verbose", "x"}, 3, "unknown option"},
             {{"x", "y"}, 3, "only --as may follow PROGRAM"},
             {{"x", "--as", "A", "1", "0"}, 3, "--as needs CALL N FLAGS RECORD"},
             {{"--help"}, 0, "Exit status: 0 nothing found, 1 warnings only, 2 the program would fail for\n"},
         }) {
        RunResult result = RunCheck(c.Arguments);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_NE(result.Output.find(c.Shows), std::string::npos) << result.Output;
    }
}

// Every entry of the case folder with its size and bytes.
std::string Snapshot(const std::string &folder)
{
    std::string all;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        all += entry.path().filename().string() + "\n";
        if (entry.is_regular_file())
            all += ReadFile(entry.path().string());
    }
    return all;
}

TEST_F(CheckTest, NeverWritesAFileNorStartsAProgram)
{
    WriteGoodSections();
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0", {"SUB 0 0 sub"}));
    WriteScript("sub", "#!/bin/sh\ntouch " + InFolder("started") + "\n");
    std::string before = Snapshot(Folder());
    RunCheck({program_, "--as", "SUB-1", "5", "0", "0"});
    RunCheck({"--host", "fbb", program_, "--as", "I7ABC-1", "5", "0", "0"});
    RunCheck({"--host", "linbpq", program_});
    EXPECT_EQ(Snapshot(Folder()), before);
}

}  // namespace
