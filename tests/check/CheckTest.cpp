// bbspg-check end to end: one small setup for each finding, with the exact
// line it prints and the exit status; --as for each run mode and each
// Action, compared byte for byte with what the program itself writes and
// returns for the same caller and files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "CheckRun.h"
#include "Fixtures.h"
#include "Messages.h"
#include "RunCase.h"
#include "version/Version.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

class CheckTest : public ProgramTest {
public:
    // The cases of the finding table arrange their files through these.
    using ProgramTest::Folder;
    using ProgramTest::InFolder;
    using ProgramTest::LinkProgram;
    using ProgramTest::MakeFolder;
    using ProgramTest::program_;
    using ProgramTest::Run;
    using ProgramTest::Write;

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
        return WithLineFeeds(RunProgramFile(Check, arguments, options));
    }

    std::string Cfg() const { return InFolder("PG.CFG"); }
    std::string Txt() const { return InFolder("PG.TXT"); }
    std::string Cmd() const { return InFolder("PG.CMD"); }
};

struct FindingCase {
    std::string Name;
    std::function<void(CheckTest &)> Arrange;
    std::vector<std::string> Options;  // in front of PROGRAM
    std::function<std::string(const CheckTest &)> Line;  // a line of the report; empty: none is expected
    int Status;
    std::string Absent = {};  // a text the report must not hold
};

class FindingTest : public CheckTest, public ::testing::WithParamInterface<FindingCase> {};

void PrintTo(const FindingCase &c, std::ostream *os)
{
    *os << c.Name;
}

#define SETUP []([[maybe_unused]] CheckTest & t)
#define LINE []([[maybe_unused]] const CheckTest &t)

TEST_F(CheckTest, GoodSetupHasNoFinding)
{
    WriteGoodSetup(Folder(), "1");
    RunResult result = RunCheck({program_});
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("0 errors, 0 warnings\n"), std::string::npos) << result.Output;
    EXPECT_EQ(result.Errors, "");
    EXPECT_NE(result.Output.find("User file      " + Folder() + "INF.SYS  (720 bytes, 2 records of 360 bytes)\n"),
              std::string::npos)
        << result.Output;
}

const std::vector<FindingCase> FindingCases = {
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         return t.Cfg() + ":5: warning: the sub-program of \"I7ABC\", " + t.Folder() + "quiz, is not executable for "
                          "user id " + std::to_string(EffectiveUserId()) + ": the caller gets nothing and status 0; chmod +x it";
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
                          "file nor a script that begins with \"#!\" (there is no shell): the caller gets nothing and "
                          "status 0; begin the script with a line such as #!/bin/sh";
     },
     1},
    {"header whose last selector carries spaces",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
         WriteGoodSetup(t.Folder(), "1");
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
     SETUP { WriteGoodSetup(t.Folder(), "1"); },
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ": warning: LinBPQ's telnet callers see every CR as a line end, so each CR LF line end "
                          "arrives as CR LF LF, a blank line between the lines; its radio callers see them as they are";
     },
     1},
    {"RunMode read on the last line",
     SETUP { t.Write("PG.CFG", CrLf({"./", "./", "7"})); },
     {},
     LINE {
         return t.Cfg() + ":3: error: RunMode reads as 7: every caller gets \"Parameter number 2 has been set to 7 but it "
                          "can really only be set to 1 or 2\"; the third line that is no comment must be 1 or 2";
     },
     2},
    {"RunMode behind the end of the file",
     SETUP { t.Write("PG.CFG", CrLf({"./", "./"})); },
     {},
     LINE {
         return t.Cfg() + ":2: error: RunMode reads as 0, since the file ends before it: every caller gets \"Parameter "
                          "number 2 has been set to 0 but it can really only be set to 1 or 2\"; the third line that is "
                          "no comment must be 1 or 2";
     },
     2},
    {"exception lines without their end",
     SETUP { t.Write("PG.CFG", CrLf({"./", "./", "2", "0", "A 1 0 x"})); },
     {},
     LINE {
         return t.Cfg() + ":5: error: no line that begins with \"-----\" ends the exception lines, so the program "
                          "reads the empty lines behind the end of the file as exceptions too: every caller gets \"You "
                          "cannot set more than 20 exceptions !!!\"; keep to 20 exception lines and end them with a "
                          "line that begins with \"-----\"";
     },
     2},
    {"21 exception lines, a comment in front of them",
     SETUP {
         std::string lines = CrLf({"./", "./", "2", "0", "# the exceptions"});
         for (int i = 0; i < 21; ++i)
             lines += CrLf({"CALL" + std::to_string(i) + " 1 0 x"});
         t.Write("PG.CFG", lines + CrLf({"-----"}));
     },
     {},
     LINE {
         return t.Cfg() + ":26: error: this is exception line number 21: every caller gets \"You cannot set more than "
                          "20 exceptions !!!\"; keep to 20 exception lines and end them with a line that begins with "
                          "\"-----\"";
     },
     2},
    {"20 exception lines, a comment in front of them",
     SETUP {
         std::string lines = CrLf({"./", "./", "2", "0", "# the exceptions"});
         for (int i = 0; i < 20; ++i)
             lines += CrLf({"CALL" + std::to_string(i) + " 1 0 x"});
         t.Write("PG.CFG", lines + CrLf({"-----"}));
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE { return "  Slot 20        Call \"CALL19\"  Action 1  EndOption 0  Text \"x\"  (line 25)"; },
     0},
    {"long line behind the terminator",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0") + std::string(300, 'x') + "\r\n");
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "characters"},
    {"callsign of six characters",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"IK7ABC 1 0 closed"}));
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "longer than six"},
    {"Action 3",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 3 0 x"}));
         t.Write("PG.CMD", "");
     },
     {},
     LINE {
         return t.Cfg() + ":5: warning: Action 3 is none of 0, 1, 2: for \"I7ABC\" the program does nothing and goes "
                          "on with the run mode; 0 runs a sub-program, 1 writes the text, 2 writes it as a command line";
     },
     1},
    {"selector 255",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.TXT", CrLf({"@@ 255", "language 254", "@@ @@", "any"}));
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "selects nothing"},
    {"line of 200000 characters across the read buffer",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.TXT", CrLf({"@@ @@", std::string(200000, 'a'), "b"}));
     },
     {},
     LINE {
         return t.Txt() + ":2: warning: line of 200000 characters: the program reads its first 255 and skips the "
                          "other 199745; split it or shorten it";
     },
     1},
    {"control bytes in a Text shown escaped",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 A\x7f" "B\x9b" "C\xc2\x9b" "D\xe2\x80\xae" "E\xc3\xa9"}));
         t.Write("PG.CMD", "");
     },
     {},
     LINE {
         return "  Slot 1         Call \"I7ABC\"  Action 1  EndOption 0  Text \"A\\x7FB\\x9BC\\xC2\\x9BD\\xE2\\x80\\xAE"
                "E\xc3\xa9\"  (line 5)";
     },
     0},
    {"Linux line ends in a name the shell must quote",
     SETUP {
         t.program_ = t.LinkProgram("my info");
         t.Write("my info.CFG", "./\n./\n2\n0\n-----\n");
     },
     {},
     LINE {
         std::string name = "'" + t.InFolder("my info.CFG") + "'";
         return t.InFolder("my info.CFG") + ":1: error: the lines end in LF alone (written on Linux): the program ends a "
                                            "line only at a CR, so it reads the whole file as one line; convert it "
                                            "with: sed -i 's/\\r*$/\\r/' " + name + " (or: unix2dos " + name + ")";
     },
     2},
    {"empty exception line",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 x", ""}));
         t.Write("PG.CMD", "");
     },
     {},
     LINE { return t.Cfg() + ":6: warning: an empty exception line: it fills a slot and names no caller; remove it"; },
     1},
    {"comment among the exception lines",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 x", "#I7XYZ 1 0 y"}));
         t.Write("PG.CMD", "");
     },
     {},
     LINE {
         return t.Cfg() + ":6: warning: a line that begins with \"#\" among the exception lines is no comment but an "
                          "exception for the callsign \"#I7XYZ\"; comments may stand only in front of the first "
                          "exception line";
     },
     1},
    {"selector with a leading zero",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.TXT", CrLf({"@@ 012", "twelve", "@@ @@", "any"}));
     },
     {},
     LINE {
         return t.Txt() + ":1: warning: the selector \"012\" selects nothing: a caller's number has at most three "
                          "digits and no leading zero";
     },
     1},
    {"user file whose layout record 1 tells",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::string file(6840, '\0');
         file.replace(380, 5, "I7ABC");
         t.Write("INF.SYS", file);
     },
     {},
     LINE { return "               18 records of 380 bytes (64-bit FBB), by the callsign of record 1"; },
     0},
    {"FBB macro behind doubled ones",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.TXT", CrLf({"@@ @@", "100%% and $$5 for $U"}));
     },
     {"--host", "fbb"},
     LINE {
         return t.Txt() + ":2: warning: FBB takes \"$U\" as one of its own macros ($ and % followed by a character); "
                          "for the character itself write it twice: \"100%% and $$5 for $$U\"";
     },
     1},
    {"program that is not executable",
     SETUP {
         t.Write("PG2", "#!/bin/sh\n");
         t.program_ = t.InFolder("PG2");
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG2.CFG", ReadFile(t.Cfg()));
     },
     {},
     LINE { return t.InFolder("PG2") + ": error: not executable: the BBS cannot start it; chmod +x it"; },
     2},
    {"program that is a folder",
     SETUP {
         t.MakeFolder("PG3");
         t.program_ = t.InFolder("PG3");
     },
     {},
     LINE {
         return t.InFolder("PG3") + ": error: the BBS cannot start it: it is no file (a folder, a device or a FIFO)";
     },
     2},
    {"name with a control byte quoted for the shell",
     SETUP {
         t.program_ = t.LinkProgram("my\x01info");
         t.Write("my\x01info.CFG", "./\n./\n2\n0\n-----\n");
     },
     {},
     LINE {
         std::string name = "$'" + t.InFolder("my\\x01info.CFG") + "'";
         return t.InFolder("my\\x01info.CFG") + ":1: error: the lines end in LF alone (written on Linux): the program "
                                               "ends a line only at a CR, so it reads the whole file as one line; "
                                               "convert it with: sed -i 's/\\r*$/\\r/' " + name + " (or: unix2dos " +
                name + ")";
     },
     2},
    {"many long lines shown a few at a time",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::string text = CrLf({"@@ @@"});
         for (int i = 0; i < 20; ++i)
             text += std::string(300, 'x') + "\r\n";
         t.Write("PG.TXT", text);
     },
     {},
     LINE { return "... and 15 more warnings of the kind of " + t.Txt() + ":2, not shown\n0 errors, 20 warnings"; },
     1,
     ":7: warning"},
};

// The cases whose line is POSIX's own, and why.
const std::map<std::string, std::string> PosixOnlyFindings = {
    {"configuration with LF line ends", "the advice names sed and unix2dos (WindowsCheckTest holds Windows' advice)"},
    {"Linux line ends in a name the shell must quote", "the advice names sed and unix2dos"},
    {"SystemDir without its closing /", "a folder closes with \\ there (WindowsCheckTest)"},
    {"sub-program not executable", "no execute permission"},
    {"script without #!", "no scripts (WindowsCheckTest holds the files Windows does not load)"},
    {"program that is not executable", "no execute permission"},
    {"program that is a folder", "the program's name is taken with .exe there"},
    {"name with a control byte quoted for the shell", "the advice names sed and unix2dos"},
};

TEST_P(FindingTest, ReportHoldsItsLine)
{
    const FindingCase &c = GetParam();
    auto posixOnly = PosixOnlyFindings.find(c.Name);
    if (posixOnly != PosixOnlyFindings.end())
        REQUIRE_POSIX(posixOnly->second);
    c.Arrange(*this);
    std::vector<std::string> words = c.Options;
    words.push_back(program_);
    RunResult result = RunCheck(words);
    EXPECT_EQ(result.Status, c.Status) << result.Output;
    std::string line = c.Line(*this);
    if (!line.empty()) {
        EXPECT_NE(result.Output.find("\n" + line + "\n"), std::string::npos) << result.Output;
    }
    if (!c.Absent.empty()) {
        EXPECT_EQ(result.Output.find(c.Absent), std::string::npos) << result.Output;
    }
    EXPECT_EQ(result.Errors, "");
}

// A test name of the case's name: its letters and digits, the rest as "_".
std::string CaseName(const std::string &name)
{
    std::string id;
    for (char c : name)
        id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}

INSTANTIATE_TEST_SUITE_P(Check, FindingTest, ::testing::ValuesIn(FindingCases),
                         [](const ::testing::TestParamInfo<FindingCase> &param) { return CaseName(param.param.Name); });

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

}

TEST_F(CheckTest, WalkthroughSetupWrittenOnLinuxNamesTheLineEnds)
{
    REQUIRE_POSIX("the advice names sed and unix2dos");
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

// A sub-program of every kind the system treats its own way: what the check
// says of it, statically and for the caller, against what the program does.
struct StartCase {
    std::string Name;
    std::function<void(CheckTest &)> Arrange;  // the file or folder "sub" (Text of slot 1)
    std::string Text = "sub";                  // the slot's Text: the name under the case folder
    bool Starts = false;                       // the system starts it: the program's status is the sub-program's
    std::function<std::string(const CheckTest &)> Reason = {};  // what the check says of it
    std::string Dir = "";  // what SubProgramDir holds behind the case folder
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.Name;
}

class StartTest : public CheckTest, public ::testing::WithParamInterface<StartCase> {};

// /bin/true with its loader's name changed, or empty when it has no loader
// that name can be found of.
std::string WithMissingLoader()
{
    std::string bytes = ReadFile("/bin/true");
    std::size_t at = bytes.find("/ld-linux");
    if (at == std::string::npos)
        return {};
    bytes.replace(at + 1, 2, "lx");
    return bytes;
}

const std::vector<StartCase> StartCases = {
    {"missing", [](CheckTest &) {}, "sub", false, LINE { return std::string("does not exist"); }},
    {"folder missing", [](CheckTest &) {}, "nodir/x", false,
     LINE { return std::string("lies in a folder that does not exist"); }},
    {"file used as a folder", SETUP { t.Write("file", "x"); }, "file/x", false,
     LINE { return std::string("has a file where its path needs a folder"); }},
    {"name part over 255 characters", [](CheckTest &) {}, std::string(100, 'n'), false,
     LINE { return std::string("has a name with a part longer than the system takes (255 bytes)"); },
     std::string(200, 'n')},
    {"interpreter missing", SETUP { t.WriteScript("sub", "#!/nonexistent/sh\necho never\n"); }, "sub", false,
     LINE { return std::string("has an interpreter, \"/nonexistent/sh\", that does not exist"); }},
    {"interpreter line ending in CR", SETUP { t.WriteScript("sub", "#!/bin/sh\r\necho never\r\n"); }, "sub", false,
     LINE { return std::string("has an interpreter, \"/bin/sh\\r\", that does not exist"); }},
    {"interpreter not executable",
     SETUP {
         t.WriteScript("interp", "#!/bin/sh\n", 0644);
         t.WriteScript("sub", "#!" + t.InFolder("interp") + "\n");
     },
     "sub", false,
     LINE {
         return "has an interpreter, \"" + t.InFolder("interp") + "\", that is not executable for user id " +
                std::to_string(EffectiveUserId());
     }},
    {"#! alone, two bytes", SETUP { t.WriteScript("sub", "#!"); }, "sub", false,
     LINE { return std::string("begins with a \"#!\" line that names no interpreter"); }},
    {"#! with blanks only", SETUP { t.WriteScript("sub", "#!  \t \nx\n"); }, "sub", false,
     LINE { return std::string("begins with a \"#!\" line that names no interpreter"); }},
    {"program file mark alone", SETUP { t.WriteScript("sub", "\x7f" "ELF"); }, "sub", false,
     LINE { return std::string("is a program file that the system cannot load (cut short or malformed)"); }},
    {"not executable", SETUP { t.WriteScript("sub", "#!/bin/sh\n", 0644); }, "sub", false,
     LINE { return "is not executable for user id " + std::to_string(EffectiveUserId()); }},
    {"a folder", SETUP { t.MakeFolder("sub"); }, "sub", false,
     LINE { return std::string("is no file (a folder, a device or a FIFO)"); }},
    {"symbolic link loop", SETUP { std::filesystem::create_symlink("sub", t.InFolder("sub")); }, "sub", false,
     LINE { return std::string("has a path with too many symbolic links"); }},
    {"interpreters five deep",
     SETUP {
         t.WriteScript("i5", "#!/bin/sh\necho STARTED\n");
         for (int i = 4; i >= 1; --i)
             t.WriteScript("i" + std::to_string(i), "#!" + t.InFolder("i" + std::to_string(i + 1)) + "\n");
         t.WriteScript("sub", "#!" + t.InFolder("i1") + "\n");
     },
     "sub", false,
     LINE {
         return std::string("has an interpreter, \"/bin/sh\", that runs through more interpreters of interpreters "
                            "than the system follows");
     }},
    {"name with a NUL byte", [](CheckTest &) {}, std::string("a\0b", 3), false,
     LINE { return std::string("has a name that holds a NUL byte"); }},
    {"folder that may not be searched",
     SETUP {
         t.MakeFolder("locked");
         t.WriteScript("locked/sub", "#!/bin/sh\necho never\n");
         chmod(t.InFolder("locked").c_str(), 0600);
     },
     "locked/sub", false, LINE { return "lies in a folder that user id " + std::to_string(EffectiveUserId()) + " may not search"; }},
    {"program file of another machine",
     SETUP {
         std::string bytes = ReadFile("/bin/true");
         bytes[18] = 2;  // e_machine: SPARC
         bytes[19] = 0;
         t.Write("sub", bytes);
         chmod(t.InFolder("sub").c_str(), 0755);
     },
     "sub", true},
    {"script", SETUP { t.WriteScript("sub", "#!/bin/sh\necho STARTED\nexit 7\n"); }, "sub", true},
    {"script whose interpreter is a script",
     SETUP {
         t.WriteScript("interp", "#!/bin/sh\necho STARTED\nexit 7\n");
         t.WriteScript("sub", "#!" + t.InFolder("interp") + "\n");
     },
     "sub", true},
    {"execute-only script", SETUP { t.WriteScript("sub", "#!/bin/sh\necho STARTED\nexit 7\n", 0111); }, "sub", true},
    {"program file", SETUP { t.Write("sub", ReadFile("/bin/true")); chmod(t.InFolder("sub").c_str(), 0755); }, "sub",
     true},
    {"program file whose loader is missing",
     SETUP {
         t.Write("sub", WithMissingLoader());
         chmod(t.InFolder("sub").c_str(), 0755);
     },
     "sub", false, LINE { return std::string("that does not exist"); }},
};

TEST_P(StartTest, CheckSaysWhatTheSystemDoes)
{
    REQUIRE_POSIX("the sub-programs are scripts and ELF files (WindowsCheckTest holds Windows' kinds)");
    const StartCase &c = GetParam();
    if (c.Name == "program file whose loader is missing") {
        SKIP_UNDER_EMULATION("the check runs as a program of the target, the loader is the host's");
        if (WithMissingLoader().empty())
            GTEST_SKIP() << "/bin/true names no loader";
    }
    if (c.Name == "folder that may not be searched" && EffectiveUserId() == 0)
        GTEST_SKIP() << "root may search every folder";
    c.Arrange(*this);
    Write("PG.CFG", ConfigText("./", Folder() + c.Dir, "2", "0", {"SUB 0 0 " + c.Text}));
    Write("PG.CMD", "");
    std::string path = Folder() + c.Dir + c.Text;
    if (path.find('\0') != std::string::npos)
        path.replace(path.find('\0'), 1, "\\x00");
    RunResult program = Run({"SUB-1", "5", "0", "12"});
    RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
    chmod(InFolder("locked").c_str(), 0755);
    EXPECT_EQ(check.Errors, "");
    if (c.Starts) {
        EXPECT_NE(check.Output.find("  Sub-program    " + path +
                                    " would be started (the check never starts it) with the arguments \"SUB-1\" "
                                    "\"5\" \"0\" \"12\"\n"),
                  std::string::npos)
            << check.Output;
        EXPECT_NE(check.Output.find("  Exit status    the sub-program's: it runs in the program's place\n"),
                  std::string::npos);
        EXPECT_EQ(check.Output.find("STARTED"), std::string::npos) << "the check started it";
        if (c.Name == "execute-only script" && EffectiveUserId() != 0) {
            EXPECT_NE(check.Output.find("but it may not be read by user id"), std::string::npos) << check.Output;
        } else if (c.Name == "program file of another machine") {
            // The system may start it or refuse it: the check says so.
            EXPECT_NE(check.Output.find("but it is no program file of this machine"), std::string::npos)
                << check.Output;
        } else if (!UnderEmulation()) {
            EXPECT_EQ(check.Output.find("warning: the sub-program"), std::string::npos) << check.Output;
        }
        return;
    }
    std::string reason = c.Reason(*this);
    EXPECT_NE(check.Output.find("  Sub-program    " + path + " cannot be started: it "), std::string::npos)
        << check.Output;
    EXPECT_NE(check.Output.find(reason + "\n" + ShownRun(program)), std::string::npos) << check.Output << "\nprogram:\n"
                                                                                     << program.Output;
    EXPECT_TRUE(program.Output.empty() || program.Output == SubProgramNotFound) << program.Output;
    EXPECT_EQ(program.Status, 0);
    std::string gets = program.Output.empty() ? "nothing" : "\"Sottoprogramma PG non trovato !!!\"";
    EXPECT_NE(check.Output.find(Cfg() + ":5: warning: the sub-program of \"SUB\", " + path + ", "), std::string::npos)
        << check.Output;
    EXPECT_NE(check.Output.find(reason + ": the caller gets " + gets + " and status 0; "), std::string::npos)
        << check.Output;
}

INSTANTIATE_TEST_SUITE_P(Check, StartTest, ::testing::ValuesIn(StartCases),
                         [](const ::testing::TestParamInfo<StartCase> &param) { return CaseName(param.param.Name); });

// --as where the run is no ordinary one: as many words as the BBS passes,
// too few for the program, a configuration message, a runtime error.
TEST_F(CheckTest, AsCallerInEveryRun)
{
    struct Case {
        std::string Name;
        std::string Configuration;
        std::vector<std::string> Caller;
        std::string Shows;  // a line the check shows beside the program's run
        int Status;         // the check's
    };
    Write("PG.CMD", CrLf({"HELLO &1"}));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    std::vector<std::string> many = {"I7ABC-1", "1", "0", "0"};
    for (int i = 0; i < 96; ++i)
        many.push_back(i == 0 ? "W" : "x" + std::to_string(i));
    for (const Case &c : std::vector<Case>{
             {"a hundred words", ConfigText("./", "./", "2", "0"), many, "and 91 more words, which the program ignores",
              0},
             {"the words in one argument", ConfigText("./", "./", "2", "0"), {"I7ABC-1 1 0 0 W"}, "Caller", 0},
             {"too few words, configuration with a message", ConfigText("./", "./", "7", "0"), {"A", "1", "0"},
              "  fewer than four words: the program writes its banner\n", 2},
             {"no words", ConfigText("./", "./", "2", "0"), {}, "  fewer than four words", 0},
             {"configuration with a message", ConfigText("./", "./", "2", "9"), {"I7ABC-1", "1", "0", "0"}, "Caller", 2},
             {"record beyond the user file", ConfigText(Folder(), "./", "1", "0"), {"I7ABC-1", "1", "0", "12"},
              Cfg() + ": error: this caller gets \"Runtime error 100 at 0004:0003.\" and status 100", 2},
         }) {
        SCOPED_TRACE(c.Name);
        Write("PG.CFG", c.Configuration);
        RunResult program = Run(c.Caller);
        std::vector<std::string> words = {program_, "--as"};
        words.insert(words.end(), c.Caller.begin(), c.Caller.end());
        RunResult check = RunCheck(words);
        EXPECT_NE(check.Output.find(ShownRun(program)), std::string::npos) << check.Output << "\nprogram:\n"
                                                                           << program.Output;
        EXPECT_NE(check.Output.find(c.Shows), std::string::npos) << check.Output;
        EXPECT_EQ(check.Status, c.Status) << check.Output;
    }
}

// Every byte a file or an argument brings shows as text: none reaches the
// sysop's terminal as a control.
TEST_F(CheckTest, NoByteOfAFileDrivesTheTerminal)
{
    // Every byte but the line end and Ctrl-Z, and UTF-8 forms of controls
    // and of no character at all.
    std::string hostile = "\xc2\x9b\xc2\x80\xe2\x80\xae\xef\xbb\xbf\xed\xa0\x80\xc0\x80";
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != 26 && c != ' ')
            hostile += static_cast<char>(c);
    Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 " + hostile.substr(0, 200), "I7XYZ 2 0 " + hostile.substr(200)}));
    Write("PG.CMD", CrLf({hostile.substr(0, 250), hostile.substr(250)}));
    RunResult check = RunCheck({"--host", "fbb", program_, "--as", "I7ABC-1", "1", "0", "0", hostile.substr(0, 100)});
    ASSERT_NE(check.Output.find("Caller"), std::string::npos) << check.Output;
    const std::string &out = check.Output;
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        ASSERT_FALSE(c < 0x20 && c != '\n') << "control byte " << int(c) << " at " << i;
        ASSERT_NE(c, 0x7f) << "at " << i;
        if (c == 0xc2 && i + 1 < out.size()) {
            unsigned char next = static_cast<unsigned char>(out[i + 1]);
            ASSERT_FALSE(next >= 0x80 && next <= 0x9f) << "a C1 control at " << i;
        }
        ASSERT_FALSE(c == 0xe2 && out.compare(i, 3, "\xe2\x80\xae") == 0) << "a bidirectional control at " << i;
    }
    EXPECT_NE(out.find("\\xC2\\x9B\\xC2\\x80\\xE2\\x80\\xAE\\xEF\\xBB\\xBF\\xED\\xA0\\x80\\xC0\\x80"), std::string::npos) << out;
}

TEST_F(CheckTest, CommandLine)
{
    WriteGoodSetup(Folder(), "1");
    Write("PG.TXT", CrLf({"@@ @@", "5$ a month"}));
    // A name in the case folder as the check shows it: relative on POSIX, as
    // FBB starts the program; in full on Windows, as the system gives it.
    auto here = [&](const std::string &name) { return OnWindows ? Folder() + name : "./" + name; };
    std::string usage = "Usage: bbspg-check [--host fbb|linbpq|bpq32] PROGRAM [--as [CALL N FLAGS RECORD [WORDS...]]]\n"
                        "Try 'bbspg-check --help' for more.\n";
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Output;  // a part of standard output
        std::string Errors;  // all of standard error
    };
    for (const Case &c : std::vector<Case>{
             {{}, 3, "", "bbspg-check: no PROGRAM\n" + usage},
             {{"--host"}, 3, "", "bbspg-check: --host needs fbb, linbpq or bpq32\n" + usage},
             {{"--host", "dos", "PG.EXE"}, 3, "", "bbspg-check: --host needs fbb, linbpq or bpq32, not \"dos\"\n" + usage},
             {{"--bogus", "PG.EXE"}, 3, "", "bbspg-check: unknown option \"--bogus\"\n" + usage},
             {{"PG.EXE", "--verbose\x1b"}, 3, "", "bbspg-check: unknown option \"--verbose\\x1B\"\n" + usage},
             {{"PG.EXE", "other"}, 3, "", "bbspg-check: only --as may follow PROGRAM, not \"other\"\n" + usage},
             {{"--as", "PG.EXE"}, 3, "", "bbspg-check: --as must follow PROGRAM\n" + usage},
             {{"--help"}, 0, "Exit status: 0 nothing found, 1 warnings only, 2 the program would fail for\n", ""},
             {{"--version"}, 0, std::string("bbspg-check (bbspg) ") + ProgramVersion + "\n", ""},
             {{"--host=fbb", "PG.EXE"}, 1, here("PG.TXT") + ":2: warning: FBB takes", ""},
             {{"PG.EXE", "--host", "fbb"}, 1, here("PG.TXT") + ":2: warning: FBB takes", ""},
             {{"--", "PG.EXE"}, 0, "0 errors, 0 warnings\n", ""},
             {{"--", "-x"}, 2, "Program        " + here(OnWindows ? "-x.exe" : "-x") + "\n" +
                                   here(OnWindows ? "-x.exe" : "-x") + ": error: no such file", ""},
         }) {
        SCOPED_TRACE(c.Arguments.empty() ? "no arguments" : c.Arguments[0]);
        RunResult result = RunCheck(c.Arguments);
        EXPECT_EQ(result.Status, c.Status) << result.Output;
        EXPECT_NE(result.Output.find(c.Output), std::string::npos) << result.Output;
        EXPECT_EQ(result.Errors, c.Errors);
    }
}

// A failed write of the report ends the check with status 3 and says why
// on standard error; the status is never one the manual does not list.
TEST_F(CheckTest, FailedWriteOfTheReport)
{
    REQUIRE_POSIX("no /dev/full");
    WriteGoodSetup(Folder(), "1");
    RunOptions options;
    options.WorkingFolder = Folder();
    options.StdoutDescriptor = open("/dev/full", O_WRONLY);
    ASSERT_GE(options.StdoutDescriptor, 0);
    RunResult result = RunProgramFile(Check, {program_, "--as", "I7ABC-1", "1", "0", "0"}, options);
    close(options.StdoutDescriptor);
    EXPECT_EQ(result.Status, 3);
    EXPECT_EQ(result.Errors, "bbspg-check: cannot go on: Runtime error 101 at 0005:0004.\n");
}

// A text of a hundred thousand sections with many selectors each: checked
// in about the time the program needs to read it, each kind of finding shown
// a few times and counted.
TEST_F(CheckTest, LargeSectionTextIsQuick)
{
    WriteGoodSetup(Folder(), "1");
    std::string selectors;
    for (int n = 1; n <= 38; ++n)
        selectors += " " + std::to_string(n);
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "@@" + selectors + "\r\nbody\r\n";
    Write("PG.TXT", text);
    auto start = std::chrono::steady_clock::now();
    RunResult result = RunCheck({program_});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Output.find("... and 99994 more warnings of the kind of " + Txt() + ":3, not shown\n"
                                 "0 errors, 100000 warnings\n"),
              std::string::npos)
        << result.Output.substr(0, 4000);
    EXPECT_LT(result.Output.size(), 4000u);
    EXPECT_LT(seconds, UnderEmulation() ? 60.0 : 5.0);
}

// A configuration replaced again and again while the check reads it: every
// report either holds one state of it or says that the file changed.
TEST_F(CheckTest, FileReplacedDuringTheCheck)
{
    REQUIRE_POSIX("a file is not renamed over one that is open");
    Write("PG.CMD", CrLf({"B"}));
    Write("A.CFG", ConfigText("./", "./", "2", "0", {"SUB 0 0 ./Hello"}));
    Write("B.CFG", ConfigText("./", "./", "2", "0", {"SUB 1 0 Hello there"}));
    Write("PG.CFG", ReadFile(InFolder("A.CFG")));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            std::string next = InFolder(i % 2 == 0 ? "next-a" : "next-b");
            WriteFile(next, ReadFile(InFolder(i % 2 == 0 ? "B.CFG" : "A.CFG")));
            std::rename(next.c_str(), Cfg().c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    int changed = 0;
    for (int run = 0; run < 30; ++run) {
        RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
        if (check.Status == 3) {
            EXPECT_NE(check.Output.find(Cfg() + " changed while the check read it"), std::string::npos) << check.Output;
            ++changed;
            continue;
        }
        bool tableA = check.Output.find("Action 0  EndOption 0  Text \"./Hello\"") != std::string::npos;
        bool runA = check.Output.find("  Sub-program    ") != std::string::npos;
        EXPECT_EQ(tableA, runA) << check.Output;
    }
    stop = true;
    writer.join();
    RecordProperty("changed", changed);
}

TEST_F(CheckTest, NeverWritesAFileNorStartsAProgram)
{
    WriteGoodSetup(Folder(), "1");
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0", {"SUB 0 0 sub"}));
    WriteScript("sub", "#!/bin/sh\ntouch " + InFolder("started") + "\n");
    std::map<std::string, std::string> before = FolderSnapshot(Folder());
    RunCheck({program_, "--as", "SUB-1", "5", "0", "0"});
    RunCheck({"--host", "fbb", program_, "--as", "I7ABC-1", "5", "0", "0"});
    RunCheck({"--host", "linbpq", program_});
    EXPECT_EQ(FolderSnapshot(Folder()), before);
}

}  // namespace
