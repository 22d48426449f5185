// bbspg-check end to end: one small setup for each finding, with the exact
// line it prints and the exit status; --as for each run mode and each
// Action, compared byte for byte with what the program itself writes and
// returns for the same caller and files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "CheckRun.h"
#include "Fixtures.h"
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"
#include "version/Version.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace {

// The rows' setup functions are plain lambdas and no members, so they reach the fixture from
// outside through a CheckTest reference. That is why these helpers are public, like the ones the
// base class re-exports with its using lines. A helper that a row needs must be public in one of
// these two places.
class CheckTest : public CheckProgramTest {
public:
    // The text goes in before the mode is set, so modes such as 0644 or 0111 limit what happens to
    // the finished file and not the writing of it. chmod sets the bits exactly as given, without
    // the umask taking part.
    void WriteScript(const std::string &name, const std::string &text, mode_t mode = 0755)
    {
        Write(name, text);
        // A fatal assertion leaves only this function, which has to return void for it. The setup
        // or test that called it goes on, already marked as failed.
        ASSERT_EQ(chmod(InFolder(name).c_str(), mode), 0);
    }

    // These names hold only for a program called PG. Rows that link or create the program under
    // another name, such as "my info" or "PG2", spell out its files through InFolder instead.
    std::string Txt() const { return InFolder("PG.TXT"); }
    std::string Cmd() const { return InFolder("PG.CMD"); }
};

// A loader's name of length bytes that leads to the script "loader.sh" in
// the case folder, behind slashes.
std::string ScriptLoaderName(const CheckTest &t, std::size_t length)
{
    std::string path = t.InFolder("loader.sh");
    return std::string(length - path.size(), '/') + path;
}

void WriteProgramWithScriptLoader(CheckTest &t, std::size_t length)
{
    t.WriteScript("loader.sh", "#!/bin/sh\necho STARTED\n");
    t.WriteScript("sub", ProgramWithLoader(ScriptLoaderName(t, length)));
}

// A descriptor that holds "sub" open for writing, as an upload does, for
// the length of a row.
int Writer = -1;

// Rows fill this by position: first the Name of table::Row, then the members in the order below. A
// new member belongs at the end with a default, as Absent has one, or the existing rows no longer
// fit.
struct FindingCase : table::Row {
    // Takes the fixture as non-const because a row may also replace program_, as
    // "program_that_is_a_folder" does. The test therefore reads program_ only after this has run.
    std::function<void(CheckTest &)> Arrange;
    std::vector<std::string> Options;  // in front of PROGRAM
    // A function and not a string, because the table is built before a test has a case folder, and
    // most of the expected lines hold the folder's path. The result may span several report lines,
    // joined by line feeds.
    std::function<std::string(const CheckTest &)> Line;  // a line of the report; empty: none is expected
    // The exit status belongs to the whole report, not to the one line.
    // "SystemDir_without_its_closing_slash" expects a warning and still status 2: joined as it
    // stands, the folder gives "...sysINF.SYS", a file the row never makes, which counts as an
    // error.
    int Status;
    std::string Absent = {};  // a text the report must not hold
};

using FindingTest = table::Of<CheckTest, FindingCase>;

// A row's arrangement of its files, and a text made from the names of the
// case folder and its files (a line of the report, a file's content).
#define SETUP []([[maybe_unused]] CheckTest & t)
// Both macros end before the body, so a row writes its own braces behind them. The lambdas capture
// nothing, as the rows stand at namespace scope. Bodies that return a literal work too, since
// std::function converts the result to std::string.
#define LINE []([[maybe_unused]] const CheckTest &t)

// The good setup with the row's own section text.
std::function<void(CheckTest &)> GoodSetupWithSections(const std::string &text)
{
    // The text is copied into the lambda, because the argument is a temporary that is gone when
    // the row runs. The good setup comes first and the row's PG.TXT second, so that the row's text
    // is the one left in the folder.
    return [text](CheckTest &t) {
        WriteGoodSetup(t.Folder(), "1");
        t.Write("PG.TXT", text);
    };
}

// A configuration of RunMode 2 with the row's exception lines, both folders
// "./", and the row's command file.
std::function<void(CheckTest &)> ExceptionLines(std::initializer_list<std::string_view> lines,
                                                const std::string &commands = "")
{
    std::string configuration = ConfigText("./", "./", "2", "0", lines);
    return [configuration, commands](CheckTest &t) {
        t.Write("PG.CFG", configuration);
        t.Write("PG.CMD", commands);
    };
}

// A configuration whose exception lines, CALL0 to CALL<count - 1>, follow a
// comment line.
std::string CommentAndExceptions(int count)
{
    std::string lines = CrLf({"./", "./", "2", "0", "# the exceptions"});
    for (int i = 0; i < count; ++i)
        lines += CrLf({"CALL" + std::to_string(i) + " 1 0 x"});
    // Without this line the exceptions would have no end, and the report would be about that
    // instead of their count.
    return lines + CrLf({"-----"});
}

// count lines of length characters, each with its CR LF.
std::string LinesOfLength(int count, std::size_t length)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += std::string(length, 'a') + "\r\n";
    return lines;
}

// The program linked under name, its configuration with LF line ends.
std::function<void(CheckTest &)> ProgramWithLinuxLineEnds(const std::string &name)
{
    return [name](CheckTest &t) {
        t.program_ = t.LinkProgram(name);
        t.Write(name + ".CFG", "./\n./\n2\n0\n-----\n");
    };
}

// The finding of such a configuration, named file, with word for it in the
// advice's commands.
std::string LinuxLineEndsFinding(const std::string &file, const std::string &word)
{
    return file + ":1: error: the lines end in LF alone (written on Linux): the program ends a line only at a CR, so "
                  "it reads the whole file as one line; convert it with: sed -i 's/\\r*$/\\r/' " +
           word + " (or: unix2dos " + word + ")";
}

// The good setup of RunMode 2, read by the program under the name name too.
void GoodSetupAlsoFor(CheckTest &t, const std::string &name)
{
    t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    t.Write("PG.CMD", CrLf({"B"}));
    t.Write(name + ".CFG", ConfigText("./", "./", "2", "0"));
    t.Write(name + ".CMD", CrLf({"B"}));
}

// A copy of a file under name in the case folder, executable; the copy's
// path.
std::string CopyAs(CheckTest &t, const std::string &file, const std::string &name, const std::string &bytes = "")
{
    std::string path = t.InFolder(name);
    WriteFile(path, bytes.empty() ? ReadFile(file) : bytes);
    EXPECT_EQ(chmod(path.c_str(), 0755), 0);
    return path;
}

// The version that the copy of the program made by OfAnotherVersion says:
// this one with its first digit changed, as long as this one.
std::string AnotherVersion()
{
    std::string version = ProgramVersion;
    version[0] = version[0] == '9' ? '8' : '9';
    return version;
}

// The program's bytes with its version line saying AnotherVersion.
std::string OfAnotherVersion()
{
    std::string bytes = ReadFile(SystemPath(BBSPG_EXECUTABLE));
    std::size_t at = bytes.find(ProgramVersionLine);
    EXPECT_NE(at, std::string::npos) << "the program holds no version line";
    std::string version = AnotherVersion();
    bytes.replace(at + std::strlen(ProgramVersionLine) - version.size(), version.size(), version);
    return bytes;
}

// The base that many rows below change in one point. When this test fails too, look at the setup
// first and at the single findings afterwards.
TEST_F(CheckTest, GoodSetupHasNoFinding)
{
    WriteGoodSetup(Folder(), "1");
    RunResult result = RunCheck({program_});
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("0 errors, 0 warnings\n"), std::string::npos) << result.Output;
    EXPECT_EQ(result.Errors, "");
    // 720 is a whole multiple of 360 and not of 380, so the size alone tells the layout of the
    // records here.
    EXPECT_NE(result.Output.find("User file      " + Folder() + "INF.SYS  (720 bytes, 2 records of 360 bytes)\n"),
              std::string::npos)
        << result.Output;
}

const std::vector<FindingCase> FindingCases = {
    {"configuration_with_LF_line_ends",
     SETUP { t.Write("PG.CFG", "./\n./\n2\n0\n-----\n"); },
     {},
     LINE {
         return t.Cfg() + ":1: error: the lines end in LF alone (written on Linux): the program ends a line only "
                          "at a CR, so it reads the whole file as one line; convert it with: sed -i 's/\\r*$/\\r/' " +
                t.Cfg() + " (or: unix2dos " + t.Cfg() + ")";
     },
     2},
    // Read as one line, the file has no RunMode line: the line ends are at
    // fault, not the setting.
    {"configuration_with_LF_line_ends_reads_no_RunMode",
     SETUP { t.Write("PG.CFG", "./\n./\n2\n0\n-----\n"); },
     {},
     LINE {
         return t.Cfg() + ":1: error: RunMode reads as 0, since the file ends before it: every caller gets "
                          "\"Parameter number 2 has been set to 0 but it can really only be set to 1 or 2\"; its "
                          "lines end in LF alone (above), so the program reads it as one line: convert them, and "
                          "RunMode is read from its own line";
     },
     2,
     "must be 1 or 2"},
    {"line_feed_without_its_CR_in_a_CR_LF_file",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({"A", "B\nC", "D"}));
     },
     {},
     LINE {
         return t.Cmd() + ":2: warning: a line feed (LF) without a CR in front of it: the program ends a line only at "
                          "a CR, so it reads the text on both sides of the LF as one line; convert it with: sed -i "
                          "'s/\\r*$/\\r/' " + t.Cmd() + " (or: unix2dos " + t.Cmd() + ")";
     },
     1},
    {"line_feeds_without_their_CR_in_two_lines",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({"A", "B\nC", "D", "\nE"}));
     },
     {},
     LINE {
         return t.Cmd() + ":2: warning: a line feed (LF) without a CR in front of it, here and in 1 more line: the "
                          "program ends a line only at a CR, so it reads the text on both sides of the LF as one "
                          "line; convert it with: sed -i 's/\\r*$/\\r/' " + t.Cmd() + " (or: unix2dos " + t.Cmd() + ")";
     },
     1},
    {"byte_order_mark_in_front_of_a_comment",
     SETUP { t.Write("PG.CFG", "\xEF\xBB\xBF" + CrLf({"# the folders", "./", "./", "2", "0", "-----"})); },
     {},
     LINE {
         return t.Cfg() + ":1: warning: the file begins with a UTF-8 byte-order mark (the bytes EF BB BF, as Windows "
                          "Notepad saves it): the program reads them as the first characters of line 1, so "
                          "\"\\xEF\\xBB\\xBF# the folders\" is no comment but SystemDir, and each setting behind it is "
                          "read from the line meant for the one before; save the file without a byte-order mark (as "
                          "ANSI), or remove it with: sed -i '1s/^\\xEF\\xBB\\xBF//' " + t.Cfg();
     },
     2},
    {"byte_order_mark_in_front_of_SystemDir",
     SETUP {
         t.Write("PG.CFG", "\xEF\xBB\xBF" + ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE {
         return t.Cfg() + ":1: warning: the file begins with a UTF-8 byte-order mark (the bytes EF BB BF, as Windows "
                          "Notepad saves it): the program reads them as the first characters of line 1, so SystemDir "
                          "reads as \"\\xEF\\xBB\\xBF./\"; save the file without a byte-order mark (as ANSI), or "
                          "remove it with: sed -i '1s/^\\xEF\\xBB\\xBF//' " + t.Cfg();
     },
     1},
    {"byte_order_mark_in_front_of_the_first_header",
     GoodSetupWithSections("\xEF\xBB\xBF" + CrLf({"@@ 1", "one", "@@ @@", "any"})),
     {},
     LINE {
         return t.Txt() + ":1: warning: the file begins with a UTF-8 byte-order mark (the bytes EF BB BF, as Windows "
                          "Notepad saves it): the program reads them as the first characters of line 1, so "
                          "\"\\xEF\\xBB\\xBF@@ 1\" is no header, and the section it begins is never shown; save the "
                          "file without a byte-order mark (as ANSI), or remove it with: "
                          "sed -i '1s/^\\xEF\\xBB\\xBF//' " + t.Txt();
     },
     1},
    {"byte_order_mark_in_front_of_a_line_before_the_first_header",
     GoodSetupWithSections("\xEF\xBB\xBF" + CrLf({"the sections", "@@ 1", "one", "@@ @@", "any"})),
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "byte-order mark"},
    {"byte_order_mark_in_front_of_the_first_command",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", "\xEF\xBB\xBF" + CrLf({"CMD &1"}));
     },
     {},
     LINE {
         return t.Cmd() + ":1: error: the file begins with a UTF-8 byte-order mark (the bytes EF BB BF, as Windows "
                          "Notepad saves it): the program reads them as the first characters of line 1, so it writes "
                          "them in front of the first command, \"\\xEF\\xBB\\xBFCMD &1\", to every caller that no "
                          "exception diverts; save the file without a byte-order mark (as ANSI), or remove it with: "
                          "sed -i '1s/^\\xEF\\xBB\\xBF//' " + t.Cmd();
     },
     2},
    {"bad_EndOption",
     SETUP { t.Write("PG.CFG", ConfigText("./", "./", "2", "7")); },
     {},
     LINE {
         return t.Cfg() + ":4: error: EndOption reads as 7: every caller gets \"Parameter number 3 has been set to 7 "
                          "but it can really only be set to 0 or 1\"; the fourth line that is no comment must be 0 "
                          "or 1";
     },
     2},
    {"no_configuration",
     SETUP { (void)t; },
     {},
     LINE {
         return t.Cfg() + ": error: the configuration file cannot be opened (nor its lower-case name): every caller "
                          "gets \"Error !!! Cannot find configuration file !!!\"; write it beside the program, named "
                          "after it";
     },
     2},
    {"line_over_255_characters",
     GoodSetupWithSections(CrLf({"@@ @@", std::string(300, 'x')})),
     {},
     LINE {
         return t.Txt() + ":2: warning: line of 300 characters: the program reads its first 255 and skips the other "
                          "45; split it or shorten it";
     },
     1},
    {"line_of_255_characters",
     GoodSetupWithSections(CrLf({"@@ @@", std::string(255, 'x')})),
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "characters"},
    {"line_of_256_characters",
     GoodSetupWithSections(CrLf({"@@ @@", std::string(256, 'x')})),
     {},
     LINE {
         return t.Txt() + ":2: warning: line of 256 characters: the program reads its first 255 and skips the other "
                          "1; split it or shorten it";
     },
     1},
    {"Ctrl_Z_before_the_end",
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
    {"Ctrl_Z_that_ends_a_line",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({"A"}) + "B\x1a\r\n");
     },
     {},
     LINE {
         return t.Cmd() + ":2: warning: a Ctrl-Z (byte 26) ends the text here: the program never reads the 2 bytes "
                          "behind it; remove it if they are meant to be read";
     },
     1},
    {"Ctrl_Z_as_the_last_byte",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({"A"}) + "\x1a");
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "Ctrl-Z"},
    {"Ctrl_Z_with_one_byte_behind_it",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({"A"}) + "\x1a" "B");
     },
     {},
     LINE {
         return t.Cmd() + ":2: warning: a Ctrl-Z (byte 26) ends the text here: the program never reads the 1 byte "
                          "behind it; remove it if that byte is meant to be read";
     },
     1},
    {"SystemDir_without_its_closing_slash",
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
    // A folder that exists without the user file is where a BBS stands
    // before its first start: SystemDir is sound.
    {"user_file_missing",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::remove(t.InFolder("INF.SYS").c_str());
     },
     {},
     LINE {
         if (OnWindows)
             return t.InFolder("INF.SYS") + ": error: the user file does not exist, in a folder that does: BPQ32 "
                                            "keeps no INF.SYS, so " +
                    NoUserFileGets + ", which is not at fault here); write a user file of your own there, whose "
                                     "record 0 every caller reads (see bbspg.txt)";
         return t.InFolder("INF.SYS") + ": error: the user file does not exist (nor inf.sys), in a folder that does: "
                                        "FBB writes it at its first start (LinBPQ keeps none); until then " +
                NoUserFileGets + ", which is not at fault here); start FBB once, or write a user file of your own "
                                 "to try the PG before then (see bbspg(1))";
     },
     2,
     "set SystemDir"},
    {"FBB_user_file_before_its_first_start",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::remove(t.InFolder("INF.SYS").c_str());
     },
     {"--host", "fbb"},
     LINE {
         // Windows tries no lower-case name.
         return t.InFolder("INF.SYS") + ": error: the user file does not exist" + (OnWindows ? "" : " (nor inf.sys)") +
                ", in a folder that does: FBB writes it at its first start; until then " +
                NoUserFileGets + ", which is not at fault here); start FBB once, or write a user file of your own "
                                 "to try the PG before then (see bbspg(1))";
     },
     2,
     "set SystemDir"},
    {"user_file_in_a_folder_that_does_not_exist",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.CFG", ConfigText(t.Folder() + "data/", t.Folder(), "1", "0"));
     },
     {},
     LINE {
         return t.Cfg() + ":1: error: the user file " + t.Folder() + "data/INF.SYS cannot be opened: SystemDir \"" +
                t.Folder() + "data/\" names no folder that exists (a part of it is missing or is a file), so " +
                NoUserFileGets + "); set SystemDir to the folder of the BBS's inf.sys, with its closing \"/\"";
     },
     2},
    {"user_file_behind_a_file_named_as_its_folder",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.CFG", ConfigText(t.Folder() + "PG.TXT/", t.Folder(), "1", "0"));
     },
     {},
     LINE {
         return t.Cfg() + ":1: error: the user file " + t.Folder() + "PG.TXT/INF.SYS cannot be opened: SystemDir \"" +
                t.Folder() + "PG.TXT/\" names no folder that exists (a part of it is missing or is a file), so " +
                NoUserFileGets + "); set SystemDir to the folder of the BBS's inf.sys, with its closing \"/\"";
     },
     2},
    {"user_file_behind_SystemDir_without_its_closing_slash",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG.CFG", ConfigText(t.Folder() + "sys", t.Folder(), "1", "0"));
     },
     {},
     LINE {
         return t.Cfg() + ":1: error: the user file " + t.Folder() + "sysINF.SYS does not exist (nor inf.sys): "
                          "SystemDir \"" + t.Folder() + "sys\" has no closing \"/\", so " +
                NoUserFileGets + "); set SystemDir to the folder of the BBS's inf.sys, with its closing \"/\"";
     },
     2},
    {"user_file_in_a_folder_that_may_not_be_searched",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.MakeFolder("locked");
         t.Write("PG.CFG", ConfigText(t.Folder() + "locked/", t.Folder(), "1", "0"));
         chmod(t.InFolder("locked").c_str(), 0600);
     },
     {},
     LINE {
         return t.Cfg() + ":1: error: the user file " + t.Folder() + "locked/INF.SYS cannot be opened: the user who "
                          "runs the check may not search its folder, so " +
                NoUserFileGets + "); let the BBS's user search the folder, or set SystemDir to the folder of the "
                                 "BBS's inf.sys, with its closing \"/\"";
     },
     2},
    {"user_file_that_is_a_folder",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::remove(t.InFolder("INF.SYS").c_str());
         t.MakeFolder("INF.SYS");
     },
     {},
     LINE {
         return t.InFolder("INF.SYS") + ": error: the user file cannot be read (it is a folder, a device or a FIFO, "
                                        "or the user who runs the check may not read it), so " +
                NoUserFileGets + ", which is not at fault here); make it a file that the BBS's user may read";
     },
     2,
     "set SystemDir"},
    {"user_file_that_is_empty",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         t.Write("INF.SYS", "");
     },
     {},
     LINE {
         return t.InFolder("INF.SYS") + ": error: the user file is empty: every caller gets \"Runtime error 100 at "
                                        "0004:0003.\" and status 100";
     },
     2},
    {"user_file_whose_size_reads_as_0_and_whose_read_fails",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::remove(t.InFolder("INF.SYS").c_str());
         std::filesystem::create_symlink("/proc/self/mem", t.InFolder("INF.SYS"));
     },
     {},
     LINE {
         return t.InFolder("INF.SYS") + ": error: the system gives the file's size as 0, and a read of it fails: "
                                        "every caller gets \"Runtime error 161 at 0004:0003.\" and status 161";
     },
     2},
    {"user_file_of_no_whole_number_of_records",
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
    {"user_file_layout_that_cannot_be_told",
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
    {"Action_that_is_none_of_0_1_2",
     ExceptionLines({"I7ABC 7 0 x"}),
     {},
     LINE {
         return t.Cfg() + ":5: warning: Action 7 is none of 0, 1, 2: for \"I7ABC\" the program does nothing and goes "
                          "on with the run mode; 0 runs a sub-program, 1 writes the text, 2 writes it as a command "
                          "line";
     },
     1},
    {"callsign_listed_twice",
     ExceptionLines({"I7ABC 1 0 first", "i7abc 1 0 second"}),
     {},
     LINE {
         return t.Cfg() + ":6: warning: the callsign \"I7ABC\" is listed already in line 5: only the first line "
                          "acts; remove one of them";
     },
     1},
    {"callsign_listed_three_times",
     ExceptionLines({"I7ABC 1 0 first", "i7abc 1 0 second", "I7ABC 1 0 third"}),
     {},
     LINE {
         std::string listed = " warning: the callsign \"I7ABC\" is listed already in line 5: only the first line acts; "
                              "remove one of them\n";
         return t.Cfg() + ":6:" + listed + t.Cfg() + ":7:" + listed + "Command file   " + t.Cmd() +
                "\n0 errors, 2 warnings";
     },
     1},
    {"callsign_longer_than_six_characters",
     ExceptionLines({"IK7ABCDE 1 0 x"}),
     {},
     LINE {
         return t.Cfg() + ":5: warning: the callsign \"IK7ABCDE\" is longer than six characters: the program keeps "
                          "\"IK7ABC\", which matches every caller whose callsign begins with it";
     },
     1},
    {"callsign_with_its_SSID",
     ExceptionLines({"I7ABC-1 1 0 x"}),
     {},
     LINE {
         return t.Cfg() + ":5: warning: the callsign \"I7ABC-1\" holds a \"-\": the program looks callers up by "
                          "their callsign without \"-\" and SSID, so this line never matches; write the callsign "
                          "alone";
     },
     1},
    {"sub_program_missing",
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
    {"sub_program_not_executable",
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
    {"sub_program_open_for_writing",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", t.Folder(), "2", "0", {"I7ABC 0 0 quiz"}));
         t.Write("PG.CMD", "");
         t.WriteScript("quiz", "#!/bin/sh\n");
         Writer = OpenWrittenFile(t.InFolder("quiz"));
     },
     {},
     LINE {
         return t.Cfg() + ":5: warning: the sub-program of \"I7ABC\", " + t.Folder() + "quiz, is open for writing (an "
                          "upload or a copy that has not ended), and the system starts no file while it is written: the "
                          "caller gets nothing and status 0; let the upload or copy end (fuser -v on the file names the "
                          "process that holds it open)";
     },
     1},
    {"sub_program_whose_loader_is_a_script",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", t.Folder(), "2", "0", {"I7ABC 0 0 sub"}));
         t.Write("PG.CMD", "");
         WriteProgramWithScriptLoader(t, 100);
     },
     {},
     LINE {
         return t.Cfg() + ":5: warning: the sub-program of \"I7ABC\", " + t.Folder() + "sub, has a loader, \"" +
                ScriptLoaderName(t, 100) + "\", that is no whole program file of this machine, the only kind the "
                "system takes as a loader: the caller gets nothing and status 0; put a program file built for this "
                "machine there: its loader must be one of this machine's program files";
     },
     1},
    {"script_without_hash_bang",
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
    {"header_whose_last_selector_carries_spaces",
     GoodSetupWithSections(CrLf({"@@ 1 2 ", "one or two", "@@ @@", "any"})),
     {},
     LINE {
         return t.Txt() + ":1: warning: the selector \"2 \" carries the spaces at the end of the line and so selects "
                          "nothing; remove them";
     },
     1},
    {"selector_that_is_no_number",
     GoodSetupWithSections(CrLf({"@@ en", "English", "@@ @@", "any"})),
     {},
     LINE {
         return t.Txt() + ":1: warning: the selector \"en\" is no number and selects nothing; a selector is the "
                          "beginning of the numbers it selects";
     },
     1},
    {"numbers_that_no_section_selects",
     GoodSetupWithSections(CrLf({"@@ 1", "one", "@@ 2", "two"})),
     {},
     LINE {
         return t.Txt() + ": warning: no section selects the numbers 3-9, 30-99, 0 (a caller's number is the "
                          "language byte of the user record plus one): those callers get no text; a last header "
                          "\"@@ @@\" selects every number";
     },
     1},
    {"section_that_is_never_shown",
     GoodSetupWithSections(CrLf({"@@ 1", "one", "@@ 12", "twelve", "@@ @@", "any"})),
     {},
     LINE {
         return t.Txt() + ":3: warning: this section is never shown: every number its header selects is selected by "
                          "an earlier header, and the first one wins";
     },
     1},
    {"section_text_missing",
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
    {"command_file_missing",
     SETUP { t.Write("PG.CFG", ConfigText("./", "./", "2", "0")); },
     {},
     LINE {
         return t.Cmd() + ": error: the command file cannot be opened: every caller that no exception diverts gets "
                          "\"Runtime error 002 at 0002:0001.\" and status 2; write it beside the program, named after "
                          "it";
     },
     2},
    {"FBB_macro_in_a_section",
     GoodSetupWithSections(CrLf({"@@ @@", "Costs 5$ a month, 100%"})),
     {"--host", "fbb"},
     LINE {
         return t.Txt() + ":2: warning: FBB takes \"$ \" as one of its own macros ($ and % followed by a character); "
                          "for the character itself write it twice: \"Costs 5$$ a month, 100%%\"";
     },
     1},
    // FBB shows the Text of Action 1 and runs that of Action 2; that of
    // Action 0 is a file name, and that of other Actions is never written.
    {"FBB_macros_in_the_Texts_of_Action_1_and_2_only",
     ExceptionLines({"I7ABC 1 0 5$ a day", "I7ABD 2 0 V $x", "I7ABE 0 0 a$b", "I7ABF 3 0 $y"}, CrLf({"B"})),
     {"--host", "fbb"},
     LINE {
         const std::string takes = ": warning: FBB takes ";
         const std::string macros = " as one of its own macros ($ and % followed by a character); for the character "
                                    "itself write it twice: ";
         return t.Cfg() + ":5" + takes + "\"$ \"" + macros + "\"5$$ a day\"\n" + t.Cfg() + ":6" + takes + "\"$x\"" +
                macros + "\"V $$x\"\n0 errors, 4 warnings";
     },
     1},
    {"FBB_more_than_300_bytes_of_commands",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0"));
         t.Write("PG.CMD", CrLf({std::string(200, 'a'), std::string(200, 'b')}));
     },
     {"--host", "fbb"},
     LINE {
         return t.Cfg() + ":3: warning: the command file gives 402 bytes of commands once FBB drops the CRs: with "
                          "status 3 FBB runs only the first 300; keep them within 300 bytes";
     },
     1},
    {"FBB_300_bytes_of_commands_310_with_the_CRs",
     ExceptionLines({}, LinesOfLength(10, 29)),
     {"--host", "fbb"},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "bytes of commands"},
    {"FBB_301_bytes_of_commands",
     ExceptionLines({}, LinesOfLength(9, 29) + LinesOfLength(1, 30)),
     {"--host", "fbb"},
     LINE {
         return t.Cfg() + ":3: warning: the command file gives 301 bytes of commands once FBB drops the CRs: with "
                          "status 3 FBB runs only the first 300; keep them within 300 bytes";
     },
     1},
    // The CRs of the whole output count, past the part the report shows too.
    {"FBB_commands_past_the_output_the_check_keeps",
     ExceptionLines({}, LinesOfLength(700, 98)),
     {"--host", "fbb"},
     LINE {
         return t.Cfg() + ":3: warning: the command file gives 69300 bytes of commands once FBB drops the CRs: with "
                          "status 3 FBB runs only the first 300; keep them within 300 bytes";
     },
     1},
    {"FBB_more_than_300_bytes_with_EndOption_1_which_runs_no_commands",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "1"));
         t.Write("PG.CMD", CrLf({std::string(200, 'a'), std::string(200, 'b')}));
     },
     {"--host", "fbb"},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "bytes of commands"},
    {"LinBPQ_relative_SystemDir",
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
    {"LinBPQ_user_file_missing",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::remove(t.InFolder("INF.SYS").c_str());
     },
     {"--host", "linbpq"},
     LINE {
         return t.InFolder("INF.SYS") + ": error: the user file does not exist (nor inf.sys), in a folder that does: "
                                        "LinBPQ keeps no INF.SYS, so " +
                NoUserFileGets + ", which is not at fault here); write a user file of your own there, whose record "
                                 "0 every caller reads (see bbspg(1))";
     },
     2,
     "set SystemDir"},
    {"LinBPQ_relative_SystemDir_without_a_user_file",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::remove(t.InFolder("INF.SYS").c_str());
         t.Write("PG.CFG", ConfigText("./", t.Folder(), "1", "0"));
     },
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ":1: error: the user file ./INF.SYS does not exist (nor inf.sys): SystemDir \"./\" is "
                          "relative, and LinBPQ takes it from its own base folder, so " +
                NoUserFileGets + "); set SystemDir to the folder of the user file, in full, with its closing \"/\"";
     },
     2},
    {"LinBPQ_RunMode_2",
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
    {"LinBPQ_Action_2",
     ExceptionLines({"I7ABC 2 1 B"}, CrLf({"B"})),
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ":5: warning: LinBPQ shows the command line of \"I7ABC\" to the caller as text instead of "
                          "running it (its status 2 disconnects the caller)";
     },
     1},
    {"LinBPQ_more_than_64_KiB_of_output",
     GoodSetupWithSections(OneSectionOfLines(700, 98)),
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ":3: warning: a caller can get 70000 bytes: LinBPQ reads the output only after the program "
                          "has ended, and more than 64 KiB blocks the program until LinBPQ kills it; keep the output "
                          "smaller";
     },
     1},
    {"LinBPQ_64_KiB_and_one_byte_of_output",
     GoodSetupWithSections(OneSectionOfLines(655, 98) + std::string(35, 'y') + "\r\n"),
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ":3: warning: a caller can get 65537 bytes: LinBPQ reads the output only after the program "
                          "has ended, and more than 64 KiB blocks the program until LinBPQ kills it; keep the output "
                          "smaller";
     },
     1},
    {"LinBPQ_exactly_64_KiB_of_output",
     GoodSetupWithSections(OneSectionOfLines(655, 98) + std::string(34, 'y') + "\r\n"),
     {"--host", "linbpq"},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "bytes: LinBPQ reads the output"},
    {"LinBPQ_CR_LF_seen_twice_is_a_note_not_counted",
     GoodSetupWithSections(CrLf({"@@ @@", "any"})),
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ": note: LinBPQ's telnet callers see every CR as a line end, so each CR LF line end "
                          "arrives as CR LF LF, a blank line between the lines; its radio callers see them as they are";
     },
     0},
    {"LinBPQ_RECORD_0_with_a_section_for_each_language",
     GoodSetupWithSections(CrLf({"@@ 1", "English", "@@ @@", "any"})),
     {"--host", "linbpq"},
     LINE {
         return t.Cfg() + ":1: warning: LinBPQ passes every caller a RECORD of 0 (it keeps no INF.SYS), so every "
                          "caller reads record 0 of the user file and gets the section of its language; a section "
                          "text of one \"@@ @@\" section shows every caller the same";
     },
     1},
    {"RunMode_read_on_the_last_line",
     SETUP { t.Write("PG.CFG", CrLf({"./", "./", "7"})); },
     {},
     LINE {
         return t.Cfg() + ":3: error: RunMode reads as 7: every caller gets \"Parameter number 2 has been set to 7 but it "
                          "can really only be set to 1 or 2\"; the third line that is no comment must be 1 or 2";
     },
     2},
    {"RunMode_behind_the_end_of_the_file",
     SETUP { t.Write("PG.CFG", CrLf({"./", "./"})); },
     {},
     LINE {
         return t.Cfg() + ":2: error: RunMode reads as 0, since the file ends before it: every caller gets \"Parameter "
                          "number 2 has been set to 0 but it can really only be set to 1 or 2\"; the third line that is "
                          "no comment must be 1 or 2";
     },
     2},
    {"exception_lines_without_their_end",
     SETUP { t.Write("PG.CFG", CrLf({"./", "./", "2", "0", "A 1 0 x"})); },
     {},
     LINE {
         return t.Cfg() + ":5: error: no line that begins with \"-----\" ends the exception lines, so the program "
                          "reads the empty lines behind the end of the file as exceptions too: every caller gets \"" +
                TooManyLine + "\"; keep to " + std::to_string(ExceptionCapacity) +
                " exception lines and end them with a line that begins with \"-----\"";
     },
     2},
    // The exception lines begin at line 6, behind the four values and the comment.
    {"exception_line_past_the_table_a_comment_in_front_of_them",
     SETUP { t.Write("PG.CFG", CommentAndExceptions(ExceptionCapacity + 1)); },
     {},
     LINE {
         return t.Cfg() + ":" + std::to_string(ExceptionCapacity + 6) + ": error: this is exception line number " +
                std::to_string(ExceptionCapacity + 1) + ": every caller gets \"" + TooManyLine + "\"; keep to " +
                std::to_string(ExceptionCapacity) + " exception lines and end them with a line that begins with "
                "\"-----\"";
     },
     2},
    {"full_table_a_comment_in_front_of_it",
     SETUP {
         t.Write("PG.CFG", CommentAndExceptions(ExceptionCapacity));
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE {
         std::string slot = "  Slot " + std::to_string(ExceptionCapacity);
         return slot + std::string(17 - slot.size(), ' ') + "Call \"CALL" + std::to_string(ExceptionCapacity - 1) +
                "\"  Action 1  EndOption 0  Text \"x\"  (line " + std::to_string(ExceptionCapacity + 5) + ")";
     },
     0,
     "  Slots "},
    {"10_exception_lines_slot_10_in_the_column_of_slot_9",
     SETUP {
         t.Write("PG.CFG", CommentAndExceptions(10));
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE {
         return "  Slot 9         Call \"CALL8\"  Action 1  EndOption 0  Text \"x\"  (line 14)\n"
                "  Slot 10        Call \"CALL9\"  Action 1  EndOption 0  Text \"x\"  (line 15)\n"
                "  Slots 11 to " + std::to_string(ExceptionCapacity) + "  empty";
     },
     0},
    {"long_line_behind_the_terminator",
     SETUP {
         t.Write("PG.CFG", ConfigText("./", "./", "2", "0") + std::string(300, 'x') + "\r\n");
         t.Write("PG.CMD", CrLf({"B"}));
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "characters"},
    {"callsign_of_six_characters",
     ExceptionLines({"IK7ABC 1 0 closed"}, CrLf({"B"})),
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "longer than six"},
    {"callsign_of_seven_characters",
     ExceptionLines({"IK7ABCD 1 0 closed"}, CrLf({"B"})),
     {},
     LINE {
         return t.Cfg() + ":5: warning: the callsign \"IK7ABCD\" is longer than six characters: the program keeps "
                          "\"IK7ABC\", which matches every caller whose callsign begins with it";
     },
     1},
    {"Action_3",
     ExceptionLines({"I7ABC 3 0 x"}),
     {},
     LINE {
         return t.Cfg() + ":5: warning: Action 3 is none of 0, 1, 2: for \"I7ABC\" the program does nothing and goes "
                          "on with the run mode; 0 runs a sub-program, 1 writes the text, 2 writes it as a command line";
     },
     1},
    {"Action_2",
     ExceptionLines({"I7ABC 2 0 B"}, CrLf({"B"})),
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "is none of 0, 1, 2"},
    {"selector_255",
     GoodSetupWithSections(CrLf({"@@ 255", "language 254", "@@ @@", "any"})),
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "selects nothing"},
    {"line_of_200000_characters_across_the_read_buffer",
     GoodSetupWithSections(CrLf({"@@ @@", std::string(200000, 'a'), "b"})),
     {},
     LINE {
         return t.Txt() + ":2: warning: line of 200000 characters: the program reads its first 255 and skips the "
                          "other 199745; split it or shorten it";
     },
     1},
    {"control_bytes_in_a_Text_shown_escaped",
     ExceptionLines({"I7ABC 1 0 A\x7f" "B\x9b" "C\xc2\x9b" "D\xe2\x80\xae" "E\xc3\xa9"}),
     {},
     LINE {
         return "  Slot 1         Call \"I7ABC\"  Action 1  EndOption 0  Text \"A\\x7FB\\x9BC\\xC2\\x9BD\\xE2\\x80\\xAE"
                "E\xc3\xa9\"  (line 5)";
     },
     0},
    // Each range of characters never sent raw, with the character on each
    // side of either end: C1, the Arabic letter mark, the zero widths and
    // the direction marks, the line separators and embeddings, the word
    // joiners and invisible operators, noncharacters, the byte order mark,
    // the interlinear annotations, the ends of the planes, the tags.
    {"invisible_characters_at_the_ends_of_their_ranges_in_a_Text",
     ExceptionLines({"I7ABC 1 0 "
                     "\xc2\x9f" "\xc2\xa0" "\xd8\x9b" "\xd8\x9c" "\xd8\x9d"
                     "\xe2\x80\x8a" "\xe2\x80\x8b" "\xe2\x80\x8f" "\xe2\x80\x90"
                     "\xe2\x80\xa7" "\xe2\x80\xa8" "\xe2\x80\xae" "\xe2\x80\xaf"
                     "\xe2\x81\x9f" "\xe2\x81\xa0" "\xe2\x81\xaf" "\xe2\x81\xb0"
                     "\xef\xb7\x8f" "\xef\xb7\x90" "\xef\xb7\xaf" "\xef\xb7\xb0"
                     "\xef\xbb\xbe" "\xef\xbb\xbf" "\xef\xbc\x80"
                     "\xef\xbf\xb8" "\xef\xbf\xb9" "\xef\xbf\xbb" "\xef\xbf\xbc"
                     "\xef\xbf\xbd" "\xef\xbf\xbe" "\xef\xbf\xbf" "\xf0\x90\x80\x80"
                     "\xf0\x9f\xbf\xbd" "\xf0\x9f\xbf\xbe"
                     "\xf3\xa0\x80\x80" "\xf3\xa0\x81\xbf" "\xf3\xa0\x82\x80"}),
     {},
     LINE {
         return "  Slot 1         Call \"I7ABC\"  Action 1  EndOption 0  Text \""
                "\\xC2\\x9F" "\xc2\xa0" "\xd8\x9b" "\\xD8\\x9C" "\xd8\x9d"
                "\xe2\x80\x8a" "\\xE2\\x80\\x8B" "\\xE2\\x80\\x8F" "\xe2\x80\x90"
                "\xe2\x80\xa7" "\\xE2\\x80\\xA8" "\\xE2\\x80\\xAE" "\xe2\x80\xaf"
                "\xe2\x81\x9f" "\\xE2\\x81\\xA0" "\\xE2\\x81\\xAF" "\xe2\x81\xb0"
                "\xef\xb7\x8f" "\\xEF\\xB7\\x90" "\\xEF\\xB7\\xAF" "\xef\xb7\xb0"
                "\xef\xbb\xbe" "\\xEF\\xBB\\xBF" "\xef\xbc\x80"
                "\xef\xbf\xb8" "\\xEF\\xBF\\xB9" "\\xEF\\xBF\\xBB" "\xef\xbf\xbc"
                "\xef\xbf\xbd" "\\xEF\\xBF\\xBE" "\\xEF\\xBF\\xBF" "\xf0\x90\x80\x80"
                "\xf0\x9f\xbf\xbd" "\\xF0\\x9F\\xBF\\xBE"
                "\\xF3\\xA0\\x80\\x80" "\\xF3\\xA0\\x81\\xBF" "\xf3\xa0\x82\x80"
                "\"  (line 5)";
     },
     0},
    // The ends of each length of UTF-8 sequence and of the codes it may
    // carry: the printable ASCII, the shortest forms, the last code, the
    // surrogates, the bytes that may follow a lead byte.
    {"UTF_8_sequences_at_the_ends_of_their_ranges_in_a_Text",
     ExceptionLines({"I7ABC 1 0 "
                     "A" "\x1f" " ~" "\xdf\xbf" "\xe0\x9f\xbf" "\xe0\xa0\x80" "\xf0\x8f\xbf\xbf"
                     "\xf4\x8f\xbf\xbd" "\xf4\x90\x80\x80" "\xf5\x80\x80\x80"
                     "\xed\x9f\xbf" "\xed\xa0\x80" "\xed\xbf\xbf" "\xee\x80\x80"
                     "\xc3\x7f" "\xc3\xc0" "\xc3\xbf"}),
     {},
     LINE {
         return "  Slot 1         Call \"I7ABC\"  Action 1  EndOption 0  Text \""
                "A" "\\x1F" " ~" "\xdf\xbf" "\\xE0\\x9F\\xBF" "\xe0\xa0\x80" "\\xF0\\x8F\\xBF\\xBF"
                "\xf4\x8f\xbf\xbd" "\\xF4\\x90\\x80\\x80" "\\xF5\\x80\\x80\\x80"
                "\xed\x9f\xbf" "\\xED\\xA0\\x80" "\\xED\\xBF\\xBF" "\xee\x80\x80"
                "\\xC3\\x7F" "\\xC3\\xC0" "\xc3\xbf"
                "\"  (line 5)";
     },
     0},
    {"Linux_line_ends_in_a_name_the_shell_must_quote",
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
    // The ends of the letters and digits a name may hold unquoted, and the
    // characters beside them that are not among the other plain ones.
    {"name_of_the_first_and_last_letters_and_digits_unquoted",
     ProgramWithLinuxLineEnds("azAZ09"),
     {},
     LINE { return LinuxLineEndsFinding(t.InFolder("azAZ09.CFG"), t.InFolder("azAZ09.CFG")); },
     2},
    {"name_with_a_backquote_quoted_for_the_shell",
     ProgramWithLinuxLineEnds("a`b"),
     {},
     LINE { return LinuxLineEndsFinding(t.InFolder("a`b.CFG"), "'" + t.InFolder("a`b.CFG") + "'"); },
     2},
    {"name_with_a_brace_quoted_for_the_shell",
     ProgramWithLinuxLineEnds("a{b"),
     {},
     LINE { return LinuxLineEndsFinding(t.InFolder("a{b.CFG"), "'" + t.InFolder("a{b.CFG") + "'"); },
     2},
    {"name_with_a_bracket_quoted_for_the_shell",
     ProgramWithLinuxLineEnds("a[b"),
     {},
     LINE { return LinuxLineEndsFinding(t.InFolder("a[b.CFG"), "'" + t.InFolder("a[b.CFG") + "'"); },
     2},
    {"empty_exception_line",
     ExceptionLines({"I7ABC 1 0 x", ""}),
     {},
     LINE { return t.Cfg() + ":6: warning: an empty exception line: it fills a slot and names no caller; remove it"; },
     1},
    {"comment_among_the_exception_lines",
     ExceptionLines({"I7ABC 1 0 x", "#I7XYZ 1 0 y"}),
     {},
     LINE {
         return t.Cfg() + ":6: warning: a line that begins with \"#\" among the exception lines is no comment but an "
                          "exception for the callsign \"#I7XYZ\"; comments may stand only in front of the first "
                          "exception line";
     },
     1},
    {"selector_with_a_leading_zero",
     GoodSetupWithSections(CrLf({"@@ 012", "twelve", "@@ @@", "any"})),
     {},
     LINE {
         return t.Txt() + ":1: warning: the selector \"012\" selects nothing: a caller's number has at most three "
                          "digits and no leading zero";
     },
     1},
    {"user_file_whose_layout_record_1_tells",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::string file(6840, '\0');
         file.replace(380, 5, "I7ABC");
         t.Write("INF.SYS", file);
     },
     {},
     LINE { return "               18 records of 380 bytes (64-bit FBB), by the callsign of record 1"; },
     0},
    {"user_file_whose_record_0_is_read_in_the_layout_of_360",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::string file = UserRecord("I7ABC", 2, 380) + UserRecord("I7XYZ", 1, 380);
         file.resize(6840, '\0');
         t.Write("INF.SYS", file);
     },
     {},
     LINE {
         return t.InFolder("INF.SYS") + ": warning: record 0, of \"I7ABC\", is read in the layout of 360 bytes, since "
                                        "the size, 6840 bytes, is a whole number of 360-byte records too: that caller "
                                        "gets section number 1 (byte 93 plus one), where the layout of 380 bytes, "
                                        "which record 1 shows, gives 3 (byte 109 plus one); once FBB adds the next "
                                        "new user's record at the end of the file, the size is a multiple of 380 "
                                        "alone and record 0 is read in that layout (see bbspg(1))";
     },
     1},
    {"user_file_of_19_records_of_380_bytes",
     SETUP {
         WriteGoodSetup(t.Folder(), "1");
         std::string file = UserRecord("I7ABC", 2, 380) + UserRecord("I7XYZ", 1, 380);
         file.resize(7220, '\0');
         t.Write("INF.SYS", file);
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "record 0"},
    {"FBB_macro_behind_doubled_ones",
     GoodSetupWithSections(CrLf({"@@ @@", "100%% and $$5 for $U"})),
     {"--host", "fbb"},
     LINE {
         return t.Txt() + ":2: warning: FBB takes \"$U\" as one of its own macros ($ and % followed by a character); "
                          "for the character itself write it twice: \"100%% and $$5 for $$U\"";
     },
     1},
    {"program_that_is_not_executable",
     SETUP {
         t.Write("PG2", "#!/bin/sh\n");
         t.program_ = t.InFolder("PG2");
         WriteGoodSetup(t.Folder(), "1");
         t.Write("PG2.CFG", ReadFile(t.Cfg()));
     },
     {},
     LINE { return t.InFolder("PG2") + ": error: not executable: the BBS cannot start it; chmod +x it"; },
     2},
    {"program_that_is_a_wrapper_script",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         t.WriteScript("PG2", "#!/bin/sh\nexec " + std::string(BBSPG_EXECUTABLE) + " \"$@\"\n");
         t.program_ = t.InFolder("PG2");
     },
     {},
     LINE {
         return t.InFolder("PG2") + ": warning: a script run by /bin/sh, not the program itself: a bbspg that it "
                                    "starts reads its configuration by the path it is started by, not by this name, "
                                    "so what the caller gets the check cannot tell; link or copy the program here in "
                                    "place of the script, or check the program the script starts";
     },
     1},
    {"program_that_is_a_link_to_the_check",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         std::filesystem::create_symlink(Check, t.InFolder("PG2"));
         t.program_ = t.InFolder("PG2");
     },
     {},
     LINE {
         return t.InFolder("PG2") + ": error: this is bbspg-check, not the program: started by the BBS, it takes the "
                                    "caller's words for its own and gives every caller its usage message on standard "
                                    "error and status 3; link or copy the program (bbspg) here instead";
     },
     2},
    {"program_that_is_a_copy_of_the_check",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         t.program_ = CopyAs(t, Check, "PG2.EXE");
     },
     {},
     LINE {
         return t.InFolder("PG2.EXE") + ": error: this is bbspg-check, not the program: started by the BBS, it takes "
                                        "the caller's words for its own and gives every caller its usage message on "
                                        "standard error and status 3; link or copy the program (bbspg) here instead";
     },
     2},
    {"program_of_another_version",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         t.program_ = CopyAs(t, "", "PG2.EXE", OfAnotherVersion());
     },
     {},
     LINE {
         std::string other = AnotherVersion();
         std::string mine = ProgramVersion;
         return t.InFolder("PG2.EXE") + ": warning: this is bbspg " + other + ", not " + mine + ", whose check this "
                "is: the check reads the setup as " + mine + " does, so what " + other + " gives the caller it cannot "
                "tell; put the program of " + mine + " here, or check with the bbspg-check of " + other;
     },
     1},
    {"program_that_is_a_copy_of_this_version",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         t.program_ = CopyAs(t, SystemPath(BBSPG_EXECUTABLE), "PG2.EXE");
     },
     {},
     LINE { return "0 errors, 0 warnings"; },
     0},
    {"program_that_is_another_program",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         std::filesystem::create_symlink("/bin/true", t.InFolder("PG2"));
         t.program_ = t.InFolder("PG2");
     },
     {},
     LINE {
         return t.InFolder("PG2") + ": warning: not the program: the file holds no version line of bbspg (another "
                                    "program, or a bbspg too old to carry one), so what the caller gets the check "
                                    "cannot tell; link or copy the program here";
     },
     1},
    {"program_that_may_not_be_read",
     SETUP {
         GoodSetupAlsoFor(t, "PG2");
         t.program_ = CopyAs(t, SystemPath(BBSPG_EXECUTABLE), "PG2");
         chmod(t.program_.c_str(), 0111);
     },
     {},
     LINE {
         return t.InFolder("PG2") + ": warning: the check may not read the file, so it cannot tell whether it is "
                                    "bbspg " + std::string(ProgramVersion) + ", nor what the caller gets; run the "
                                    "check as a user who may read it";
     },
     1},
    {"LinBPQ_program_in_a_folder_with_a_space",
     SETUP {
         t.MakeFolder("my bbs");
         t.program_ = t.LinkProgram("my bbs/PG");
         GoodSetupAlsoFor(t, "my bbs/PG");
     },
     {"--host", "linbpq"},
     LINE {
         return t.InFolder("my bbs/PG") + ": error: LinBPQ starts the program through /bin/sh -c by its path in full, "
                                          "unquoted: the path \"" + t.InFolder("my bbs/PG") + "\" holds a space, which "
                                          "the shell does not take as part of a name, so the program never starts "
                                          "and every caller gets the shell's error; move the program to a path "
                                          "without it";
     },
     2},
    {"LinBPQ_program_in_a_folder_with_a_quote",
     SETUP {
         t.MakeFolder("sysop's");
         t.program_ = t.LinkProgram("sysop's/PG");
         GoodSetupAlsoFor(t, "sysop's/PG");
     },
     {"--host", "linbpq"},
     LINE {
         return t.InFolder("sysop's/PG") + ": error: LinBPQ starts the program through /bin/sh -c by its path in "
                                           "full, unquoted: the path \"" + t.InFolder("sysop's/PG") + "\" holds \"'\", "
                                           "which the shell does not take as part of a name, so the program never "
                                           "starts and every caller gets the shell's error; move the program to a "
                                           "path without it";
     },
     2},
    {"LinBPQ_program_in_a_folder_without_a_space",
     SETUP {
         t.MakeFolder("my_bbs");
         t.program_ = t.LinkProgram("my_bbs/PG");
         GoodSetupAlsoFor(t, "my_bbs/PG");
     },
     {"--host", "linbpq"},
     LINE { return "0 errors, 1 warning"; },
     1,
     "which the shell does not take"},
    {"FBB_program_in_a_folder_with_a_space",
     SETUP {
         t.MakeFolder("my bbs");
         t.program_ = t.LinkProgram("my bbs/PG");
         GoodSetupAlsoFor(t, "my bbs/PG");
     },
     {"--host", "fbb"},
     LINE {
         return t.InFolder("my bbs/PG") + ": error: FBB starts the program from a shell by \"cd FOLDER ; ./NAME\", the "
                                          "folder unquoted: the folder \"" + t.InFolder("my bbs") + "\" holds a space, "
                                          "which the shell does not take as part of a name, so the cd misses it and "
                                          "the program never starts: every caller gets nothing; move the program to "
                                          "a folder whose path holds none";
     },
     2},
    {"FBB_program_in_a_folder_without_a_space",
     SETUP {
         t.MakeFolder("my_bbs");
         t.program_ = t.LinkProgram("my_bbs/PG");
         GoodSetupAlsoFor(t, "my_bbs/PG");
     },
     {"--host", "fbb"},
     LINE { return "0 errors, 0 warnings"; },
     0,
     "which the shell does not take"},
    {"program_that_is_a_folder",
     SETUP {
         t.MakeFolder("PG3");
         t.program_ = t.InFolder("PG3");
     },
     {},
     LINE {
         return t.InFolder("PG3") + ": error: the BBS cannot start it: it is no file (a folder, a device or a FIFO)";
     },
     2},
    {"name_with_a_control_byte_quoted_for_the_shell",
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
    {"many_long_lines_shown_a_few_at_a_time",
     GoodSetupWithSections(OneSectionOfLines(20, 300)),
     {},
     LINE { return "... and 15 more warnings of the kind of " + t.Txt() + ":2, not shown\n0 errors, 20 warnings"; },
     1,
     ":7: warning"},
    {"one_long_line_more_than_are_shown",
     GoodSetupWithSections(OneSectionOfLines(6, 300)),
     {},
     LINE { return "... and 1 more warning of the kind of " + t.Txt() + ":2, not shown\n0 errors, 6 warnings"; },
     1,
     ":7: warning"},
};

// The cases whose line is POSIX's own, and why.
const std::map<std::string, std::string> PosixOnlyFindings = {
    {"configuration_with_LF_line_ends", "the advice names sed and unix2dos (WindowsCheckTest holds Windows' advice)"},
    {"Linux_line_ends_in_a_name_the_shell_must_quote", "the advice names sed and unix2dos"},
    {"name_of_the_first_and_last_letters_and_digits_unquoted", "the advice names sed and unix2dos"},
    {"name_with_a_backquote_quoted_for_the_shell", "the advice names sed and unix2dos"},
    {"name_with_a_brace_quoted_for_the_shell", "the advice names sed and unix2dos"},
    {"name_with_a_bracket_quoted_for_the_shell", "the advice names sed and unix2dos"},
    {"SystemDir_without_its_closing_slash", "a folder closes with \\ there (WindowsCheckTest)"},
    {"sub_program_not_executable", "no execute permission"},
    {"sub_program_open_for_writing", "the check judges a file open for writing on Linux only"},
    {"sub_program_whose_loader_is_a_script", "ELF program files and their loaders"},
    {"script_without_hash_bang", "no scripts (WindowsCheckTest holds the files Windows does not load)"},
    {"program_that_is_not_executable", "no execute permission"},
    {"program_that_is_a_folder", "the program's name is taken with .exe there"},
    {"program_that_is_a_wrapper_script", "no scripts; a name without an extension is taken with .exe there"},
    {"program_that_is_a_link_to_the_check", "no symbolic links; program_that_is_a_copy_of_the_check holds it there"},
    {"program_that_is_another_program", "no /bin/true"},
    {"program_that_may_not_be_read", "no execute-only files"},
    {"LinBPQ_program_in_a_folder_with_a_space", "the check sees no Linux path of LinBPQ's there"},
    {"LinBPQ_program_in_a_folder_with_a_quote", "the check sees no Linux path of LinBPQ's there"},
    {"FBB_program_in_a_folder_with_a_space", "the check sees no Linux path of FBB's there"},
    {"LinBPQ_program_in_a_folder_without_a_space", "the check sees no Linux path of LinBPQ's there"},
    {"FBB_program_in_a_folder_without_a_space", "the check sees no Linux path of FBB's there"},
    {"LinBPQ_exactly_64_KiB_of_output", "a folder of Windows is no full path from \"/\" to LinBPQ"},
    {"LinBPQ_CR_LF_seen_twice_is_a_note_not_counted", "a folder of Windows is no full path from \"/\" to LinBPQ"},
    {"name_with_a_control_byte_quoted_for_the_shell", "the advice names sed and unix2dos"},
    {"line_feed_without_its_CR_in_a_CR_LF_file", "the advice names sed and unix2dos"},
    {"line_feeds_without_their_CR_in_two_lines", "the advice names sed and unix2dos"},
    {"byte_order_mark_in_front_of_a_comment", "the advice names sed"},
    {"byte_order_mark_in_front_of_SystemDir", "the advice names sed"},
    {"byte_order_mark_in_front_of_the_first_header", "the advice names sed"},
    {"byte_order_mark_in_front_of_the_first_command", "the advice names sed"},
    {"user_file_whose_size_reads_as_0_and_whose_read_fails", "no /proc/self/mem"},
    {"user_file_in_a_folder_that_does_not_exist", "a quoted folder shows its \\ doubled there (WindowsCheckTest)"},
    {"user_file_behind_a_file_named_as_its_folder", "a quoted folder shows its \\ doubled there (WindowsCheckTest)"},
    {"user_file_behind_SystemDir_without_its_closing_slash", "a folder closes with \\ there (WindowsCheckTest)"},
    {"user_file_in_a_folder_that_may_not_be_searched", "no search permission"},
    {"LinBPQ_user_file_missing", "a folder of Windows is no full path from \"/\" to LinBPQ"},
    {"LinBPQ_relative_SystemDir_without_a_user_file", "the check looks for ./INF.SYS by Windows' rules there"},
};

// A finding of this list whose name no row has any more would run where it
// cannot hold.
TEST(FindingTableTest, PosixOnlyFindingsAreRows)
{
    // Compares the names as plain strings and needs no fixture or checker, so it runs on each
    // platform, including those where the listed rows are skipped. Catching the structured binding
    // "name" in the lambda takes C++20.
    for (const auto &[name, why] : PosixOnlyFindings)
        EXPECT_TRUE(std::any_of(FindingCases.begin(), FindingCases.end(),
                                [&](const FindingCase &c) { return c.Name == name; }))
            << name;
}

TEST_P(FindingTest, ReportHoldsItsLine)
{
    const FindingCase &c = GetParam();
    if ((c.Name == "program_that_is_a_link_to_the_check" || c.Name == "program_that_is_a_copy_of_the_check") &&
        !CheckStartsHere())
        GTEST_SKIP() << "the check's loader, " << CheckLoader() << ", is not installed here (libc6 of the target)";
    auto posixOnly = PosixOnlyFindings.find(c.Name);
    if (posixOnly != PosixOnlyFindings.end())
        REQUIRE_POSIX(posixOnly->second);
    if (c.Name == "program_that_may_not_be_read" && EffectiveUserId() == 0)
        GTEST_SKIP() << "root may read every file";
    if (c.Name == "user_file_in_a_folder_that_may_not_be_searched" && EffectiveUserId() == 0)
        GTEST_SKIP() << "root may search every folder";
    c.Arrange(*this);
    std::vector<std::string> words = c.Options;
    words.push_back(program_);
    RunResult result = RunCheck(words);
    chmod(InFolder("locked").c_str(), 0755);
    EXPECT_EQ(result.Status, c.Status) << result.Output;
    std::string line = c.Line(*this);
    if (!line.empty()) {
        EXPECT_NE(result.Output.find("\n" + line + "\n"), std::string::npos) << result.Output;
    }
    if (!c.Absent.empty()) {
        EXPECT_EQ(result.Output.find(c.Absent), std::string::npos) << result.Output;
    }
    EXPECT_EQ(result.Errors, "");
    if (Writer >= 0)
        CloseWrittenFile(Writer);
    Writer = -1;
}

// googletest takes only letters, digits and underscores in the name of a parameterized test, and
// no name twice. New rows have to be named accordingly.
INSTANTIATE_TEST_SUITE_P(Check, FindingTest, ::testing::ValuesIn(FindingCases), table::RowName());

// --as in each run mode and for each Action of one table: what the check
// shows of the run is the program's own run for the same caller.
struct DecisionCase : table::Row {
    // Put into the third line of the configuration as it stands, so it is text and not a number.
    std::string RunMode;
    // Goes unchanged both to the program as its arguments and to the checker behind --as. The
    // fourth word is the number of the caller's record in the user file, counted from 0.
    std::vector<std::string> Caller;
    std::string Decision;  // a line the check shows about what decided
};

// The user file of the test holds two records of 380 bytes. Record 1 is I7XYZ with language byte
// 1, and byte plus one gives section number 2. Record 9 would begin at byte 3420, behind the end
// at 760. "Action_2" runs with RunMode 1 and "Action_1" with RunMode 2, which shows that a slot
// decides before the run mode does; Action 9 decides nothing and lets the run mode go on.
const std::vector<DecisionCase> DecisionCases = {
    {"RunMode_1", "1", {"I7XYZ-1", "5", "0", "1"}, "  User record    \"1\" in the layout of 380 bytes: section number 2\n"},
    {"RunMode_1_record_beyond_the_file", "1", {"I7XYZ-1", "5", "0", "9"},
     "  the run ended while it read the user file\n"},
    {"RunMode_2", "2", {"I7ABC-1", "5", "0", "12", "ALL", "X,Y"}, "  Exception      no slot names the caller\n"},
    {"Action_1", "2", {"TXT-2", "5", "0", "12"}, "  Exception      slot 2 (Call \"TXT\", Action 1) decides\n"},
    {"Action_2", "1", {"CMD-2", "5", "0", "12", "A"}, "  Exception      slot 3 (Call \"CMD\", Action 2) decides\n"},
    {"Action_9", "2", {"SKIP-2", "5", "0", "12", "A"},
     "  Exception      slot 4 (Call \"SKIP\", Action 9): the run mode goes on\n"},
};

using AsCallerTest = table::Of<CheckTest, DecisionCase>;

// The expected text is no constant: the program really runs and its output and status become the
// expectation. A change to the program's wording thus needs no change here, but a difference
// between program and checker fails.
TEST_P(AsCallerTest, GivesWhatTheProgramGives)
{
    const DecisionCase &c = GetParam();
    WriteScript("sub", "#!/bin/sh\necho never\n");
    // The tab in the second section makes the shown output depend on the escaping as well: the
    // program writes the byte, and the check has to show it as \t.
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two, with a tab\there", "@@ @@", "any"}));
    Write("PG.CMD", CrLf({"SP &1,B", "&2"}));
    // 760 bytes are two records of 380 and no whole number of 360, so the layout follows from the
    // size.
    Write("INF.SYS", UserRecord("I7ABC", 0, 380) + UserRecord("I7XYZ", 1, 380));
    // The EndOption for the whole program is 1, while the slots carry 0 and 1 of their own. A
    // mix-up between a slot's value and the general one changes the exit status and so shows up.
    // The order of the slots matters: the rows name them by number, TXT as 2, CMD as 3 and SKIP as
    // 4.
    Write("PG.CFG", ConfigText(Folder(), Folder(), c.RunMode, "1",
                               {"SUB 0 0 sub", "TXT 1 1 Closed $U", "CMD 2 0 PB &1,B", "SKIP 9 0 x"}));
    // Program and checker run one after the other in the same folder with the same files. Nothing
    // may be written in between, or the two runs would no longer be comparable.
    RunResult program = Run(c.Caller);
    std::vector<std::string> words = {"--host", "fbb", program_, "--as"};
    words.insert(words.end(), c.Caller.begin(), c.Caller.end());
    RunResult check = RunCheck(words);
    // ShownRun holds the byte count, the visible output and the status in one piece, so all three
    // must agree and stand together. The colon it ends with keeps status 1 from matching 10 or
    // 100.
    EXPECT_NE(check.Output.find(ShownRun(program)), std::string::npos) << check.Output << "\nprogram:\n"
                                                                       << program.Output;
    EXPECT_NE(check.Output.find(c.Decision), std::string::npos) << check.Output;
}

INSTANTIATE_TEST_SUITE_P(Check, AsCallerTest, ::testing::ValuesIn(DecisionCases), table::RowName());

// Follows a sysop's first steps instead of the table's layout: the program is called "info", is
// named without a folder, and its configuration starts with a comment. As the file holds no CR,
// the program sees it as one line that begins with "#".
TEST_F(CheckTest, WalkthroughSetupWrittenOnLinuxNamesTheLineEnds)
{
    REQUIRE_POSIX("the advice names sed and unix2dos");
    // The README's first try: the files as an editor on Linux writes them.
    LinkProgram("info");
    Write("info.CFG", "# SystemDir: the folder of INF.SYS, with its closing /\n./\n"
                      "# SubProgramDir: the folder of sub-programs, with its closing /\n./\n"
                      "# RunMode 1: show the section of info.TXT for the caller's language\n1\n"
                      "# EndOption 0: back to the BBS prompt afterwards\n0\n-----\n");
    // Runs the checker directly and not through RunCheck, so the output is compared as it arrives,
    // without WithLineFeeds.
    RunOptions options;
    options.WorkingFolder = Folder();
    RunResult result = RunProgramFile(Check, {"info"}, options);
    EXPECT_EQ(result.Status, 2);
    // PROGRAM was given as plain "info", and the report names the file as "./info.CFG". The name
    // stands unquoted in the advice because a shell takes it as it is, unlike the table's "my
    // info.CFG", which needs quotes.
    EXPECT_NE(result.Output.find("./info.CFG:1: error: the lines end in LF alone (written on Linux): the program ends "
                                 "a line only at a CR, so it reads the whole file as one line; convert it with: sed -i "
                                 "'s/\\r*$/\\r/' ./info.CFG (or: unix2dos ./info.CFG)\n"),
              std::string::npos)
        << result.Output;
}

// A sub-program of every kind the system treats its own way: what the check
// says of it, statically and for the caller, against what the program does.
struct StartCase : table::Row {
    std::function<void(CheckTest &)> Arrange;  // the file or folder "sub" (Text of slot 1)
    std::string Text = "sub";                  // the slot's Text: the name under the case folder
    bool Starts = false;                       // the system starts it: the program's status is the sub-program's
    std::function<std::string(const CheckTest &)> Reason = {};  // what the check says of it
    std::string Dir = "";  // what SubProgramDir holds behind the case folder
    std::string Runs = "";  // when Starts: what the program's own run writes, the sub-program's words
};

using StartTest = table::Of<CheckTest, StartCase>;

// /bin/true with its loader's name changed, or empty when it has no loader
// that name can be found of.
std::string WithMissingLoader()
{
    // A copy of a real program file is changed, so that apart from the loader's name it is one
    // that the system would load.
    std::string bytes = ReadFile("/bin/true");
    std::size_t at = bytes.find("/ld-linux");
    // The case where the loader is named otherwise, such as ld-musl, or where the file has none.
    // The test skips its row on the empty result.
    if (at == std::string::npos)
        return {};
    // Two characters are replaced by two, "ld" by "lx", so the file keeps its length and the
    // offsets inside it stay right. The + 1 steps over the slash.
    bytes.replace(at + 1, 2, "lx");
    return bytes;
}

const std::vector<StartCase> StartCases = {
    {"missing", [](CheckTest &) {}, "sub", false, LINE { return std::string("does not exist"); }},
    {"folder_missing", [](CheckTest &) {}, "nodir/x", false,
     LINE { return std::string("lies in a folder that does not exist"); }},
    {"file_used_as_a_folder", SETUP { t.Write("file", "x"); }, "file/x", false,
     LINE { return std::string("has a file where its path needs a folder"); }},
    {"name_part_over_255_characters", [](CheckTest &) {}, std::string(100, 'n'), false,
     LINE { return std::string("has a name with a part longer than the system takes (255 bytes)"); },
     std::string(200, 'n')},
    {"interpreter_missing", SETUP { t.WriteScript("sub", "#!/nonexistent/sh\necho never\n"); }, "sub", false,
     LINE { return std::string("has an interpreter, \"/nonexistent/sh\", that does not exist"); }},
    {"interpreter_line_ending_in_CR", SETUP { t.WriteScript("sub", "#!/bin/sh\r\necho never\r\n"); }, "sub", false,
     LINE { return std::string("has an interpreter, \"/bin/sh\\r\", that does not exist"); }},
    {"interpreter_not_executable",
     SETUP {
         t.WriteScript("interp", "#!/bin/sh\n", 0644);
         t.WriteScript("sub", "#!" + t.InFolder("interp") + "\n");
     },
     "sub", false,
     LINE {
         return "has an interpreter, \"" + t.InFolder("interp") + "\", that is not executable for user id " +
                std::to_string(EffectiveUserId());
     }},
    {"hash_bang_alone_two_bytes", SETUP { t.WriteScript("sub", "#!"); }, "sub", false,
     LINE { return std::string("begins with a \"#!\" line that names no interpreter"); }},
    {"hash_bang_with_blanks_only", SETUP { t.WriteScript("sub", "#!  \t \nx\n"); }, "sub", false,
     LINE { return std::string("begins with a \"#!\" line that names no interpreter"); }},
    // The system reads 256 bytes of a file for its "#!" line: a name that
    // ends in front of a line feed, a blank or a NUL within them is whole.
    {"hash_bang_name_to_byte_253_feed_at_254",
     SETUP { t.WriteScript("sub", NameEndingAt(253, "bin/sh", "\necho STARTED\nexit 7\n")); }, "sub", true, {}, "",
     "STARTED\n"},
    {"hash_bang_name_to_byte_254_feed_at_255",
     SETUP { t.WriteScript("sub", NameEndingAt(254, "bin/sh", "\necho STARTED\nexit 7\n")); }, "sub", true, {}, "",
     "STARTED\n"},
    {"hash_bang_name_to_byte_254_blank_at_255_feed_past_the_head",
     SETUP { t.WriteScript("sub", NameEndingAt(254, "bin/sh", " \necho STARTED\nexit 7\n")); }, "sub", true, {}, "",
     "STARTED\n"},
    {"hash_bang_name_to_byte_255_feed_past_the_head",
     SETUP { t.WriteScript("sub", NameEndingAt(255, "bin/sh", "\necho never\n")); }, "sub", false,
     LINE { return std::string("begins with a \"#!\" line that names no interpreter"); }},
    {"hash_bang_name_to_byte_253_in_a_file_of_254_bytes",
     SETUP { t.WriteScript("sub", NameEndingAt(253, "bin/echo", "")); }, "sub", true, {}, "", "sub SUB-1 5 0 12\n"},
    {"hash_bang_name_to_byte_254_in_a_file_of_255_bytes",
     SETUP { t.WriteScript("sub", NameEndingAt(254, "bin/echo", "")); }, "sub", true, {}, "", "sub SUB-1 5 0 12\n"},
    {"hash_bang_name_to_byte_255_in_a_file_of_256_bytes",
     SETUP { t.WriteScript("sub", NameEndingAt(255, "bin/echo", "")); }, "sub", false,
     LINE { return std::string("begins with a \"#!\" line that names no interpreter"); }},
    {"program_file_mark_alone", SETUP { t.WriteScript("sub", "\x7f" "ELF"); }, "sub", false,
     LINE { return std::string("is a program file that the system cannot load (cut short or malformed)"); }},
    {"not_executable", SETUP { t.WriteScript("sub", "#!/bin/sh\n", 0644); }, "sub", false,
     LINE { return "is not executable for user id " + std::to_string(EffectiveUserId()); }},
    {"a_folder", SETUP { t.MakeFolder("sub"); }, "sub", false,
     LINE { return std::string("is no file (a folder, a device or a FIFO)"); }},
    {"symbolic_link_loop", SETUP { std::filesystem::create_symlink("sub", t.InFolder("sub")); }, "sub", false,
     LINE { return std::string("has a path with too many symbolic links"); }},
    {"interpreters_five_deep",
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
    {"name_with_a_NUL_byte", [](CheckTest &) {}, std::string("a\0b", 3), false,
     LINE { return std::string("has a name that holds a NUL byte"); }},
    {"folder_that_may_not_be_searched",
     SETUP {
         t.MakeFolder("locked");
         t.WriteScript("locked/sub", "#!/bin/sh\necho never\n");
         chmod(t.InFolder("locked").c_str(), 0600);
     },
     "locked/sub", false, LINE { return "lies in a folder that user id " + std::to_string(EffectiveUserId()) + " may not search"; }},
    {"program_file_of_another_machine",
     SETUP {
         std::string bytes = ReadFile("/bin/true");
         bytes[18] = 2;  // e_machine: SPARC
         bytes[19] = 0;
         t.Write("sub", bytes);
         chmod(t.InFolder("sub").c_str(), 0755);
     },
     "sub", true},
    {"script", SETUP { t.WriteScript("sub", "#!/bin/sh\necho STARTED\nexit 7\n"); }, "sub", true},
    {"script_whose_interpreter_is_a_script",
     SETUP {
         t.WriteScript("interp", "#!/bin/sh\necho STARTED\nexit 7\n");
         t.WriteScript("sub", "#!" + t.InFolder("interp") + "\n");
     },
     "sub", true},
    {"execute_only_script", SETUP { t.WriteScript("sub", "#!/bin/sh\necho STARTED\nexit 7\n", 0111); }, "sub", true},
    {"program_file", SETUP { t.Write("sub", ReadFile("/bin/true")); chmod(t.InFolder("sub").c_str(), 0755); }, "sub",
     true},
    {"program_file_whose_loader_is_missing",
     SETUP {
         t.Write("sub", WithMissingLoader());
         chmod(t.InFolder("sub").c_str(), 0755);
     },
     "sub", false, LINE { return std::string("that does not exist"); }},
    // The system takes only a program file of its own machine as a loader;
    // the name is shown whole up to 255 bytes.
    {"program_file_whose_loader_is_a_script", SETUP { WriteProgramWithScriptLoader(t, 100); }, "sub", false,
     LINE {
         return "has a loader, \"" + ScriptLoaderName(t, 100) +
                "\", that is no whole program file of this machine, the only kind the system takes as a loader";
     }},
    {"program_file_whose_loader_is_a_script_named_in_255_bytes", SETUP { WriteProgramWithScriptLoader(t, 255); },
     "sub", false,
     LINE {
         return "has a loader, \"" + ScriptLoaderName(t, 255) +
                "\", that is no whole program file of this machine, the only kind the system takes as a loader";
     }},
    {"program_file_whose_loader_is_a_script_named_in_256_bytes", SETUP { WriteProgramWithScriptLoader(t, 256); },
     "sub", false,
     LINE {
         return "has a loader, \"" + ScriptLoaderName(t, 256).substr(0, 252) +
                "...\", that is no whole program file of this machine, the only kind the system takes as a loader";
     }},
    // The kernel looks at a loader's magic and machine alone: a class byte
    // of the other class it takes no notice of, and starts it.
    {"program_file_whose_loader_is_of_another_machine",
     SETUP {
         std::string loader = ReadFile(Check);
         loader[ElfMachineAt] ^= 0x40;
         t.WriteScript("loader", loader);
         t.WriteScript("sub", ProgramWithLoader(t.InFolder("loader")));
     },
     "sub", false,
     LINE {
         return "has a loader, \"" + t.InFolder("loader") +
                "\", that is no whole program file of this machine, the only kind the system takes as a loader";
     }},
    // The kernel reads a loader's program headers whole, in entries of the
    // size of its class, before it lets go of the program file.
    {"program_file_whose_loader_is_one_whose_program_headers_have_another_size",
     SETUP {
         std::string loader = ReadFile(Check);
         ElfLayout elf = LayoutOf(loader);
         SetField(loader, elf.PhEntSize, 2, elf.EntrySize + 8);
         t.WriteScript("loader", loader);
         t.WriteScript("sub", ProgramWithLoader(t.InFolder("loader")));
     },
     "sub", false,
     LINE {
         return "has a loader, \"" + t.InFolder("loader") +
                "\", that is no whole program file of this machine, the only kind the system takes as a loader";
     }},
    // An empty name is the current folder, which is no file.
    {"program_file_whose_loader_is_named_by_an_empty_name",
     SETUP { t.WriteScript("sub", ProgramWithLoader(std::string(1, '\0'))); }, "sub", false,
     LINE { return std::string("has a loader, \"\", that is no file (a folder, a device or a FIFO)"); }},
    {"program_file_whose_loader_says_it_is_of_the_other_class",
     SETUP {
         std::string loader = ReadFile(Check);
         loader[4] = loader[4] == 2 ? 1 : 2;  // EI_CLASS
         t.WriteScript("loader", loader);
         t.WriteScript("sub", ProgramWithLoader(t.InFolder("loader")));
     },
     "sub", true},
    {"program_file_whose_loader_is_not_ended_by_a_NUL",
     SETUP {
         std::string bytes = ProgramWithLoader("/bin/sh");
         bytes.back() = 'x';
         t.WriteScript("sub", bytes);
     },
     "sub", false,
     LINE { return std::string("is a program file that the system cannot load (cut short or malformed)"); }},
    {"program_file_whose_loader_is_open_for_writing",
     SETUP {
         t.WriteScript("loader", ReadFile(Check));
         t.WriteScript("sub", ProgramWithLoader(t.InFolder("loader")));
         Writer = OpenWrittenFile(t.InFolder("loader"));
     },
     "sub", false,
     LINE {
         return "has a loader, \"" + t.InFolder("loader") +
                "\", that is open for writing (an upload or a copy that has not ended), and the system starts no "
                "file while it is written";
     }},
    {"script_open_for_writing",
     SETUP {
         t.WriteScript("sub", "#!/bin/sh\necho never\n");
         Writer = OpenWrittenFile(t.InFolder("sub"));
     },
     "sub", false,
     LINE {
         return std::string("is open for writing (an upload or a copy that has not ended), and the system starts no "
                            "file while it is written");
     }},
    {"script_written_and_closed",
     SETUP {
         t.WriteScript("sub", "#!/bin/sh\necho STARTED\nexit 7\n");
         CloseWrittenFile(OpenWrittenFile(t.InFolder("sub")));
     },
     "sub", true, {}, "", "STARTED\n"},
};

TEST_P(StartTest, CheckSaysWhatTheSystemDoes)
{
    REQUIRE_POSIX("the sub-programs are scripts and ELF files (WindowsCheckTest holds Windows' kinds)");
    const StartCase &c = GetParam();
    if (c.Name == "program_file_whose_loader_is_missing") {
        SKIP_UNDER_EMULATION("the check runs as a program of the target, the loader is the host's");
        if (WithMissingLoader().empty())
            GTEST_SKIP() << "/bin/true names no loader";
    }
    if (c.Name == "folder_that_may_not_be_searched" && EffectiveUserId() == 0)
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
    if (Writer >= 0)
        CloseWrittenFile(Writer);
    Writer = -1;
    EXPECT_EQ(check.Errors, "");
    if (c.Starts && !c.Runs.empty()) {
        EXPECT_NE(program.Output.find(c.Runs), std::string::npos) << "the system did not start it:\n"
                                                                  << program.Output;
    }
    if (c.Starts) {
        EXPECT_NE(check.Output.find("  Sub-program    " + path +
                                    " would be started (the check never starts it) with the arguments \"SUB-1\" "
                                    "\"5\" \"0\" \"12\"\n"),
                  std::string::npos)
            << check.Output;
        EXPECT_NE(check.Output.find("  Exit status    the sub-program's: it runs in the program's place\n"),
                  std::string::npos);
        EXPECT_EQ(check.Output.find("STARTED"), std::string::npos) << "the check started it";
        if (c.Name == "execute_only_script" && EffectiveUserId() != 0) {
            EXPECT_NE(check.Output.find("but it may not be read by user id"), std::string::npos) << check.Output;
        } else if (c.Name == "program_file_of_another_machine") {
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
    if (UnderEmulation() && c.Name.rfind("program_file_whose_loader_is_", 0) == 0) {
        // The program's own start goes to the host, which hands a program
        // file of the target to the emulator, whose loader is not the
        // system's: only the check's verdict can be compared.
        EXPECT_NE(check.Output.find(" cannot be started: it " + reason + "\n"), std::string::npos) << check.Output;
        return;
    }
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

INSTANTIATE_TEST_SUITE_P(Check, StartTest, ::testing::ValuesIn(StartCases), table::RowName());

// --as where the run is no ordinary one: as many words as the BBS passes,
// too few for the program, a configuration message, a runtime error.
struct UnusualRunCase : table::Row {
    std::function<std::string(const CheckTest &)> Configuration;
    std::vector<std::string> Caller;
    std::function<std::string(const CheckTest &)> Shows;  // a line the check shows beside the program's run
    int Status;                                           // the check's
    std::function<void(CheckTest &)> Arrange = nullptr;   // PROGRAM of the row's own, beside the files
    std::vector<std::string> Options = {};                // in front of PROGRAM
    bool Shown = true;                                    // the program's run is shown; else no output, no status
};

// A caller's four words and 96 more, as many as the BBS passes.
std::vector<std::string> AHundredWords()
{
    std::vector<std::string> many = {"I7ABC-1", "1", "0", "0"};
    // Gives "W", then "x1" to "x95": 96 words and with the four in front 100. The row that uses
    // them expects 91 to be reported as ignored, so nine still count. The numbered words are all
    // different, which makes a wrong one easy to see in the output.
    for (int i = 0; i < 96; ++i)
        many.push_back(i == 0 ? "W" : "x" + std::to_string(i));
    return many;
}

const std::vector<UnusualRunCase> UnusualRunCases = {
    {"a_hundred_words", LINE { return ConfigText("./", "./", "2", "0"); }, AHundredWords(),
     LINE { return "and 91 more words, which the program ignores"; }, 0},
    {"the_words_in_one_argument", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1 1 0 0 W"},
     LINE { return "Caller"; }, 0},
    {"too_few_words_configuration_with_a_message", LINE { return ConfigText("./", "./", "7", "0"); }, {"A", "1", "0"},
     LINE { return "  fewer than four words: the program writes its banner\n"; }, 2},
    {"no_words", LINE { return ConfigText("./", "./", "2", "0"); }, {}, LINE { return "  fewer than four words"; }, 0},
    {"configuration_with_a_message", LINE { return ConfigText("./", "./", "2", "9"); }, {"I7ABC-1", "1", "0", "0"},
     LINE { return "Caller"; }, 2},
    {"program_itself", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1", "1", "0", "0"},
     LINE { return "0 errors, 0 warnings\n"; }, 0},
    {"program_missing", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1", "1", "0", "0"},
     LINE {
         return "\n  the BBS cannot start the program (see the error above): no output and no exit status of the "
                "program to show\n";
     },
     2, SETUP { t.program_ = t.InFolder("PG2.EXE"); }, {}, false},
    {"program_not_executable", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1", "1", "0", "0"},
     LINE {
         return "\n  the BBS cannot start the program (see the error above): no output and no exit status of the "
                "program to show\n";
     },
     2,
     SETUP {
         t.WriteScript("PG2.EXE", "#!/bin/sh\n", 0644);
         t.Write("PG2.CFG", ReadFile(t.Cfg()));
         t.program_ = t.InFolder("PG2.EXE");
     },
     {}, false},
    {"program_that_is_a_copy_of_the_check", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1", "1", "0", "0"},
     LINE {
         return "\n  the program is not bbspg " + std::string(ProgramVersion) +
                " (see above): the check cannot tell what the caller gets\n";
     },
     2,
     SETUP {
         t.Write("PG2.CFG", ReadFile(t.Cfg()));
         t.Write("PG2.CMD", ReadFile(t.Cmd()));
         t.program_ = CopyAs(t, Check, "PG2.EXE");
     },
     {}, false},
    {"program_that_may_not_be_read", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1", "1", "0", "0"},
     LINE {
         return "\n  the check cannot tell whether the program is bbspg " + std::string(ProgramVersion) +
                " (see above), nor what the caller gets\n";
     },
     1,
     SETUP {
         t.Write("PG2.CFG", ReadFile(t.Cfg()));
         t.Write("PG2.CMD", ReadFile(t.Cmd()));
         t.program_ = CopyAs(t, SystemPath(BBSPG_EXECUTABLE), "PG2");
         chmod(t.program_.c_str(), 0111);
     },
     {}, false},
    {"program_that_LinBPQ_cannot_start", LINE { return ConfigText("./", "./", "2", "0"); }, {"I7ABC-1", "1", "0", "0"},
     LINE {
         return OnWindows ? std::string("Caller")
                          : "\n  the BBS cannot start the program (see the error above): no output and no exit status "
                            "of the program to show\n";
     },
     OnWindows ? 1 : 2,
     SETUP {
         t.MakeFolder("my bbs");
         t.program_ = t.LinkProgram(OnWindows ? "my bbs\\PG.EXE" : "my bbs/PG");
         GoodSetupAlsoFor(t, OnWindows ? "my bbs\\PG" : "my bbs/PG");
     },
     {"--host", "linbpq"}, OnWindows},
    {"record_beyond_the_user_file", LINE { return ConfigText(t.Folder(), "./", "1", "0"); }, {"I7ABC-1", "1", "0", "12"},
     LINE { return t.Cfg() + ": error: this caller gets \"Runtime error 100 at 0004:0003.\" and status 100"; }, 2},
};

using UnusualRunTest = table::Of<CheckTest, UnusualRunCase>;

TEST_P(UnusualRunTest, AsCallerShowsTheProgramsRun)
{
    const UnusualRunCase &c = GetParam();
    if (c.Name == "program_that_LinBPQ_cannot_start")
        REQUIRE_POSIX("the check sees no Linux path of LinBPQ's there");
    if (c.Name == "program_that_is_a_copy_of_the_check" && !CheckStartsHere())
        GTEST_SKIP() << "the check's loader, " << CheckLoader() << ", is not installed here (libc6 of the target)";
    if (c.Name == "program_that_may_not_be_read") {
        REQUIRE_POSIX("no execute-only files");
        if (EffectiveUserId() == 0)
            GTEST_SKIP() << "root may read every file";
    }
    Write("PG.CMD", CrLf({"HELLO &1"}));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    Write("PG.CFG", c.Configuration(*this));
    if (c.Arrange)
        c.Arrange(*this);
    std::vector<std::string> words = c.Options;
    words.insert(words.end(), {program_, "--as"});
    words.insert(words.end(), c.Caller.begin(), c.Caller.end());
    RunResult check = RunCheck(words);
    if (c.Shown) {
        RunResult program = Run(c.Caller);
        EXPECT_NE(check.Output.find(ShownRun(program)), std::string::npos) << check.Output << "\nprogram:\n"
                                                                           << program.Output;
    } else {
        EXPECT_EQ(check.Output.find("  Output "), std::string::npos) << check.Output;
        EXPECT_EQ(check.Output.find("  Exit status "), std::string::npos) << check.Output;
    }
    EXPECT_NE(check.Output.find(c.Shows(*this)), std::string::npos) << check.Output;
    EXPECT_EQ(check.Status, c.Status) << check.Output;
}

INSTANTIATE_TEST_SUITE_P(Check, UnusualRunTest, ::testing::ValuesIn(UnusualRunCases), table::RowName());

// Every byte a file or an argument brings shows as text: none reaches the
// sysop's terminal as a control.
TEST_F(CheckTest, NoByteOfAFileDrivesTheTerminal)
{
    // Every byte but the line end and Ctrl-Z, and UTF-8 forms of controls
    // and of no character at all.
    std::string hostile = "\xc2\x9b\xc2\x80\xe2\x80\xae\xef\xbb\xbf\xed\xa0\x80\xc0\x80";
    // Adds 252 bytes to the 15 above. Left out are CR, which ends a line, Ctrl-Z, which ends the
    // text, and the space, which would split the caller's word. LF stays in, because the program
    // does not end a line there. NUL is not among them, as an argument cannot carry one.
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != 26 && c != ' ')
            hostile += static_cast<char>(c);
    // The 267 bytes are cut so that no line passes 255 characters and none of them is lost: 200
    // and 67 here, behind the ten characters of the slot, and 250 and 17 in the command file.
    Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 " + hostile.substr(0, 200), "I7XYZ 2 0 " + hostile.substr(200)}));
    Write("PG.CMD", CrLf({hostile.substr(0, 250), hostile.substr(250)}));
    // The same bytes reach the report by several ways: the slots, the command file, the caller's
    // word and, with --host fbb, the findings about $ and %.
    RunResult check = RunCheck({"--host", "fbb", program_, "--as", "I7ABC-1", "1", "0", "0", hostile.substr(0, 100)});
    // Fatal on purpose: on a report that broke off early the loop below would find no bad byte and
    // prove nothing.
    ASSERT_NE(check.Output.find("Caller"), std::string::npos) << check.Output;
    const std::string &out = check.Output;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Where char is signed, bytes from 0x80 on are negative and would count as smaller than
        // 0x20. The conversion keeps the accented and other high bytes apart from the controls.
        unsigned char c = static_cast<unsigned char>(out[i]);
        ASSERT_FALSE(c < 0x20 && c != '\n') << "control byte " << int(c) << " at " << i;
        ASSERT_NE(c, 0x7f) << "at " << i;
        // In UTF-8 the controls U+0080 to U+009F are written as C2 followed by 80 to 9F. C2 with a
        // higher second byte is an ordinary character and may pass. The length is checked first,
        // as C2 could be the last byte.
        if (c == 0xc2 && i + 1 < out.size()) {
            unsigned char next = static_cast<unsigned char>(out[i + 1]);
            ASSERT_FALSE(next >= 0x80 && next <= 0x9f) << "a C1 control at " << i;
        }
        // E2 80 AE is U+202E, which turns the direction of the text behind it. Other characters
        // that begin with E2 are allowed.
        ASSERT_FALSE(c == 0xe2 && out.compare(i, 3, "\xe2\x80\xae") == 0) << "a bidirectional control at " << i;
    }
    // The loop would also be content if the bytes were dropped. This asks that they are there in
    // their escaped form, so that the sysop can see what the file holds.
    EXPECT_NE(out.find("\\xC2\\x9B\\xC2\\x80\\xE2\\x80\\xAE\\xEF\\xBB\\xBF\\xED\\xA0\\x80\\xC0\\x80"), std::string::npos) << out;
}

// The check tells the program by its version line: the check's own file
// holds none, not even its words side by side, so that a link to the check
// is never taken for the program.
TEST_F(CheckTest, OnlyTheProgramHoldsItsVersionLine)
{
    EXPECT_NE(ReadFile(SystemPath(BBSPG_EXECUTABLE)).find(ProgramVersionLine), std::string::npos);
    EXPECT_EQ(ReadFile(Check).find("bbspg version"), std::string::npos);
}

// The checker's own command line, on a good setup whose section text holds
// an FBB macro.
struct CommandLineCase : table::Row {
    // The complete command line. Nothing is added by the test, not even PROGRAM.
    std::vector<std::string> Arguments;
    int Status;
    // An empty text is found in whatever output comes, so for the rows with status 3 this says
    // nothing about standard output; there the status and the errors decide.
    std::function<std::string(const CheckTest &)> Output;  // a part of standard output
    // Compared in full, in contrast to Output, so an additional message on standard error fails
    // the row.
    std::string Errors;                                    // all of standard error
};

// Has to stand above CommandLineCases: the rows append it while they are built, and objects of one
// file are initialised in the order of their definitions. Further down it would still be empty at
// that moment.
const std::string Usage = "Usage: bbspg-check [--host fbb|linbpq|bpq32] PROGRAM [--as [CALL N FLAGS RECORD [WORDS...]]]\n"
                          "Try 'bbspg-check --help' for more.\n";

// A name in the case folder as the check shows it: relative on POSIX, as FBB
// starts the program; in full on Windows, as the system gives it.
std::string Here(const CheckTest &t, const std::string &name)
{
    // The rows name the program without a folder, which is what leads to the "./" form.
    return OnWindows ? t.Folder() + name : "./" + name;
}

const std::vector<CommandLineCase> CommandLineCases = {
    {"no_arguments", {}, 3, LINE { return ""; }, "bbspg-check: no PROGRAM\n" + Usage},
    {"host_without_its_BBS", {"--host"}, 3, LINE { return ""; }, "bbspg-check: --host needs fbb, linbpq or bpq32\n" + Usage},
    {"host_of_no_known_BBS", {"--host", "dos", "PG.EXE"}, 3, LINE { return ""; },
     "bbspg-check: --host needs fbb, linbpq or bpq32, not \"dos\"\n" + Usage},
    {"unknown_option", {"--bogus", "PG.EXE"}, 3, LINE { return ""; }, "bbspg-check: unknown option \"--bogus\"\n" + Usage},
    {"unknown_option_with_a_control_byte", {"PG.EXE", "--verbose\x1b"}, 3, LINE { return ""; },
     "bbspg-check: unknown option \"--verbose\\x1B\"\n" + Usage},
    {"other_word_behind_PROGRAM", {"PG.EXE", "other"}, 3, LINE { return ""; },
     "bbspg-check: only --as may follow PROGRAM, not \"other\"\n" + Usage},
    {"as_before_PROGRAM", {"--as", "PG.EXE"}, 3, LINE { return ""; }, "bbspg-check: --as must follow PROGRAM\n" + Usage},
    {"help", {"--help"}, 0, LINE { return "Exit status: 0 nothing found, 1 warnings only, 2 the program would fail for\n"; },
     ""},
    {"version", {"--version"}, 0, LINE { return std::string("bbspg-check (bbspg) ") + ProgramVersion + "\n"; }, ""},
    {"host_joined_by_equals_sign", {"--host=fbb", "PG.EXE"}, 1,
     LINE { return Here(t, "PG.TXT") + ":2: warning: FBB takes"; }, ""},
    {"host_behind_PROGRAM", {"PG.EXE", "--host", "fbb"}, 1, LINE { return Here(t, "PG.TXT") + ":2: warning: FBB takes"; },
     ""},
    {"double_dash_before_PROGRAM", {"--", "PG.EXE"}, 0, LINE { return "0 errors, 0 warnings\n"; }, ""},
    {"double_dash_before_a_PROGRAM_like_an_option", {"--", "-x"}, 2,
     LINE {
         return "Program        " + Here(t, OnWindows ? "-x.exe" : "-x") + "\n" + Here(t, OnWindows ? "-x.exe" : "-x") +
                ": error: no such file";
     },
     ""},
};

using CommandLineTest = table::Of<CheckTest, CommandLineCase>;

TEST_P(CommandLineTest, StatusAndMessages)
{
    const CommandLineCase &c = GetParam();
    WriteGoodSetup(Folder(), "1");
    // Written after the good setup so that this section text replaces its PG.TXT. The arguments
    // that end in a usage error get the same files, although the checker stops before it needs
    // them.
    Write("PG.TXT", CrLf({"@@ @@", "5$ a month"}));
    RunResult result = RunCheck(c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << result.Output;
    EXPECT_NE(result.Output.find(c.Output(*this)), std::string::npos) << result.Output;
    EXPECT_EQ(result.Errors, c.Errors);
}

INSTANTIATE_TEST_SUITE_P(Check, CommandLineTest, ::testing::ValuesIn(CommandLineCases), table::RowName());

// A failed write of the report ends the check with status 3 and says why
// on standard error; the status is never one the manual does not list.
TEST_F(CheckTest, FailedWriteOfTheReport)
{
    REQUIRE_POSIX("no /dev/full");
    WriteGoodSetup(Folder(), "1");
    RunOptions options;
    options.WorkingFolder = Folder();
    // /dev/full can be opened, but each write to it fails as on a full disk. The descriptor
    // belongs to the test and must stay open until the checker has ended.
    options.StdoutDescriptor = open("/dev/full", O_WRONLY);
    ASSERT_GE(options.StdoutDescriptor, 0);
    RunResult result = RunProgramFile(Check, {program_, "--as", "I7ABC-1", "1", "0", "0"}, options);
    close(options.StdoutDescriptor);
    // The setup itself has no finding, so the status comes from the failed write alone and not
    // from the report.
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
    // The header holds the selectors 1 to 38 and is 107 characters long, below the 255 at which a
    // warning about the line would spoil the count.
    for (int n = 1; n <= 38; ++n)
        selectors += " " + std::to_string(n);
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "@@" + selectors + "\r\nbody\r\n";
    Write("PG.TXT", text);
    // The steady clock is not moved by a change of the system's time. The span includes the start
    // and the end of the checker's process.
    auto start = std::chrono::steady_clock::now();
    RunResult result = RunCheck({program_});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result.Status, 1);
    // A selector stands for all numbers that begin with it, so 1 to 9 cover all but the number 0.
    // That gives one warning besides the 99999 for hidden sections, 100000 together. Five of the
    // 99999 are shown, which leaves 99994.
    EXPECT_NE(result.Output.find("... and 99994 more warnings of the kind of " + Txt() + ":3, not shown\n"
                                 "0 errors, 100000 warnings\n"),
              std::string::npos)
        << result.Output.substr(0, 4000);
    // The report must stay short however many findings there are. The message of a failure is cut
    // at the same 4000 characters, as a report that does not stop would flood the log.
    EXPECT_LT(result.Output.size(), 4000u);
    EXPECT_LT(seconds, UnderEmulation() ? 60.0 : 5.0);
}

// A configuration replaced again and again while the check reads it: every
// report either holds one state of it or says that the file changed.
TEST_F(CheckTest, FileReplacedDuringTheCheck)
{
    REQUIRE_POSIX("a file is not renamed over one that is open");
    Write("PG.CMD", CrLf({"B"}));
    // The two states differ in the slot's Action: A would start a sub-program, B writes a text.
    // Each leaves its own mark in two places of the report, so a mixture of both can be told.
    Write("A.CFG", ConfigText("./", "./", "2", "0", {"SUB 0 0 ./Hello"}));
    Write("B.CFG", ConfigText("./", "./", "2", "0", {"SUB 1 0 Hello there"}));
    // Written before the thread starts, so the first run finds a configuration. The thread's first
    // round then puts B in the place of A.
    Write("PG.CFG", ReadFile(InFolder("A.CFG")));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            std::string next = InFolder(i % 2 == 0 ? "next-a" : "next-b");
            // The new content goes into a file of its own and is then renamed over PG.CFG. On
            // POSIX the rename swaps the name in one step, so a reader opens the old file or the
            // new one, but never a half-written one. Writing into PG.CFG itself would test
            // something else.
            WriteFile(next, ReadFile(InFolder(i % 2 == 0 ? "B.CFG" : "A.CFG")));
            std::rename(next.c_str(), Cfg().c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    int changed = 0;
    // The loop uses EXPECT and no ASSERT: a fatal failure would return while the thread still
    // runs, and destroying a joinable std::thread ends the whole test program.
    for (int run = 0; run < 30; ++run) {
        RunResult check = RunCheck({program_, "--as", "SUB-1", "5", "0", "12"});
        // One of the two allowed outcomes: the check noticed the change and gave up. The message
        // must name the file, and there is nothing more to compare in such a run.
        if (check.Status == 3) {
            EXPECT_NE(check.Output.find(Cfg() + " changed while the check read it"), std::string::npos) << check.Output;
            ++changed;
            continue;
        }
        // Taken from the table of slots, while runA comes from the part about the caller. State A
        // must show in both and state B in neither; one without the other would mean that the
        // report was made from two states of the file. The line "Sub-program" appears even though
        // no file Hello exists, as a failed start is reported there too.
        bool tableA = check.Output.find("Action 0  EndOption 0  Text \"./Hello\"") != std::string::npos;
        bool runA = check.Output.find("  Sub-program    ") != std::string::npos;
        EXPECT_EQ(tableA, runA) << check.Output;
    }
    // The flag has to be set before the join, which otherwise waits for a thread that never ends.
    stop = true;
    writer.join();
    // How often the change is noticed depends on the timing, so the number is kept in the test's
    // record and not compared.
    RecordProperty("changed", changed);
}

TEST_F(CheckTest, NeverWritesAFileNorStartsAProgram)
{
    WriteGoodSetup(Folder(), "1");
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0", {"SUB 0 0 sub"}));
    // The script leaves a file "started" in the case folder if it runs. So a start shows in the
    // folder's snapshot, even when nothing of it appears in the output.
    WriteScript("sub", "#!/bin/sh\ntouch " + InFolder("started") + "\n");
    // Taken when all files are in place, since whatever is written later counts as a change made
    // by the checker.
    std::map<std::string, std::string> before = FolderSnapshot(Folder());
    // The three runs take different ways through the checker: a caller whose slot names the
    // script, a caller served by the run mode, and a check without a caller. Their reports are not
    // looked at here.
    RunCheck({program_, "--as", "SUB-1", "5", "0", "0"});
    RunCheck({"--host", "fbb", program_, "--as", "I7ABC-1", "5", "0", "0"});
    RunCheck({"--host", "linbpq", program_});
    // The maps are equal only if they have the same names with the same values, so an additional
    // file is noticed as well as a missing one.
    EXPECT_EQ(FolderSnapshot(Folder()), before);
}

}  // namespace
