// The program on Windows end to end: what only Windows has (drive letters
// and backslashes, BPQ32's command line, batch files, files that the BBS
// holds open, a run without a standard output handle) and the Windows cases
// of the failures that POSIX makes with FIFOs, closed pipes and signals.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <windows.h>

#include <filesystem>

namespace {

std::string WithSlashes(std::string path)
{
    for (char &c : path)
        if (c == '\\')
            c = '/';
    return path;
}

class WindowsTest : public ProgramTest {
protected:
    // RunMode 1 with the user file and the section text in place: record 0
    // belongs to I7ABC, whose language selects "two".
    void WriteSectionSetup(const std::string &systemDir)
    {
        Write("PG.CFG", ConfigText(systemDir, "./", "1", "0"));
        Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two"}));
    }

    // A file held open by this test process, as the BBS holds its files.
    HANDLE HoldOpen(const std::string &name, DWORD access, DWORD sharing) const
    {
        HANDLE held = CreateFileA(InFolder(name).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(held, INVALID_HANDLE_VALUE) << "cannot open " << name << ": error " << GetLastError();
        return held;
    }
};

TEST_F(WindowsTest, FoldersWithADriveLetterAndBackslashes)
{
    // The case folder is a path such as C:\users\NAME\Temp\bbspg-test-1-1\.
    ASSERT_EQ(Folder().substr(1, 2), ":\\");
    MakeFolder("system");
    Write("system\\INF.SYS", UserRecord("I7ABC", 1));
    // A folder without a drive letter is on the drive of the current folder,
    // a relative one in the current folder.
    RunOptions options;
    options.WorkingFolder = Folder();
    for (const std::string &systemDir : {Folder() + "system\\", WithSlashes(Folder()) + "system/",
                                         Folder() + "system/", Folder().substr(2) + "system\\",
                                         std::string("system\\"), std::string(".\\system\\")}) {
        SCOPED_TRACE(systemDir);
        WriteSectionSetup(systemDir);
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, options), CrLf({"two"}), 0);
    }
    // On another drive the folder without a drive letter is not there.
    WriteSectionSetup(Folder().substr(2) + "system\\");
    options.WorkingFolder = "Z:\\";
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, options), NoUserFile, 0);
    // The program's own files lie beside it, in a folder of any depth.
    MakeFolder("BBS");
    MakeFolder("BBS\\PG.D");
    std::string program = LinkProgram("BBS\\PG.D\\INFO.EXE");
    Write("BBS\\PG.D\\INFO.CFG", ConfigText("./", "./", "2", "0"));
    Write("BBS\\PG.D\\INFO.CMD", CrLf({"beside"}));
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}), CrLf({"beside"}), 3);
}

TEST_F(WindowsTest, CommandLineAsBpq32BuildsIt)
{
    // BPQ32 starts BASEDIR/PG/name CALL N 0 0 WORDS with no application
    // name: forward slashes as written, no ".exe", the callsign without its
    // SSID, and the system finds name.exe.
    MakeFolder("PG");
    LinkProgram("PG\\info.exe");
    Write("PG\\info.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG\\info.CMD", CrLf({"[&1|&2|&3]"}));
    RunOptions options;
    options.FoundByCommandLine = true;
    options.Argv0 = WithSlashes(Folder()) + "PG/info";
    options.WorkingFolder = Folder();
    EXPECT_RUN(RunProgramFile("", {"I7ABC", "3", "0", "0", "HELLO", "WORLD"}, options), CrLf({"[HELLO|WORLD|]"}),
               3);
    // Fewer than four words: the banner.
    EXPECT_RUN(RunProgramFile("", {"I7ABC", "3"}, options), Banner, 0);
    // The own name in quotes, with a space in it, is skipped whole.
    MakeFolder("B B");
    std::string program = LinkProgram("B B\\info.exe");
    Write("B B\\info.CFG", ConfigText("./", "./", "2", "0"));
    Write("B B\\info.CMD", CrLf({"[&1|&2]"}));
    options.Argv0 = Folder() + "B B\\info";
    EXPECT_RUN(RunProgramFile("", {"I7ABC", "3", "0", "0", "X"}, options), CrLf({"[X|]"}), 3);
    // What follows the closing quote directly is the first word.
    options.FoundByCommandLine = false;
    EXPECT_RUN(RunProgramFile(program, {"\"I7ABC", "3", "0", "0", "X"}, RunOptions{}), CrLf({"[X|]"}), 3);
}

// BPQ32 under "Program Files" writes its name unquoted, spaces and all.
// Real Windows hands such a line over unchanged; wine does so only when
// the program is started by its application name (without one it quotes
// the name itself), so each line runs both ways where the system finds
// the program from it. Argument 1 decides the exception, arguments 5 and
// 6 fill the command line: a name skipped wrongly shifts them all.
struct OwnNameCase : table::Row {
    std::string (*Line)(const std::string &bpq);  // from BPQ32's folder, with "\\"
    bool FoundByTheSystem;  // the system finds the program from the line
    std::string Output;
};

const std::string Words = "I7ABC 1 0 0 HELLO WORLD";
const std::string Right = CrLf({"[I7ABC:HELLO|WORLD]"});

const std::vector<OwnNameCase> OwnNameCases = {
    {"slashes", [](const std::string &bpq) { return WithSlashes(bpq) + "PG/info " + Words; }, true, Right},
    {"slashes_and_exe", [](const std::string &bpq) { return WithSlashes(bpq) + "PG/info.exe " + Words; }, true, Right},
    {"upper_case_name", [](const std::string &bpq) { return bpq + "PG\\INFO " + Words; }, true, Right},
    {"mixed_case_name_and_exe", [](const std::string &bpq) { return bpq + "pg\\Info.EXE " + Words; }, true, Right},
    // A BASEDIR that ends in a separator doubles it; "." and ".." name the
    // same file too, as the system resolves the name.
    {"doubled_separator", [](const std::string &bpq) { return bpq + "/PG/info " + Words; }, true, Right},
    {"dot_folder", [](const std::string &bpq) { return bpq + "PG\\.\\info " + Words; }, true, Right},
    {"dot_dot_folder_and_exe", [](const std::string &bpq) { return bpq + "..\\BPQ32\\PG\\info.exe " + Words; }, true,
     Right},
    {"quoted", [](const std::string &bpq) { return "\"" + bpq + "PG\\info\" " + Words; }, true, Right},
    {"tab_behind_the_name", [](const std::string &bpq) { return WithSlashes(bpq) + "PG/info\t" + Words; }, true, Right},
    {"bare_name_and_tab", [](const std::string &) { return "PG.exe\t" + Words; }, false, Right},
    // No match: the name ends at the first space, as the system's parse
    // ends it, and "Place/info" is argument 1.
    {"other_place", [](const std::string &) { return "C:/Other Place/info " + Words; }, false,
     CrLf({"[other:0|HELLO]"})},
};

using OwnNameTest = table::Of<WindowsTest, OwnNameCase>;

TEST_P(OwnNameTest, EndsWhereTheCommandLineStopsNamingTheProgram)
{
    const OwnNameCase &c = GetParam();
    MakeFolder("Program Files");
    MakeFolder("Program Files\\BPQ32");
    MakeFolder("Program Files\\BPQ32\\PG");
    std::string program = LinkProgram("Program Files\\BPQ32\\PG\\info.exe");
    Write("Program Files\\BPQ32\\PG\\info.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 2 0 [I7ABC:&1|&2]"}));
    Write("Program Files\\BPQ32\\PG\\info.CMD", CrLf({"[other:&1|&2]"}));
    RunOptions options;
    options.CommandLine = c.Line(Folder() + "Program Files\\BPQ32\\");
    EXPECT_RUN(RunProgramFile(program, {}, options), c.Output, 3);
    if (c.FoundByTheSystem) {
        options.FoundByCommandLine = true;
        EXPECT_RUN(RunProgramFile("", {}, options), c.Output, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, OwnNameTest, ::testing::ValuesIn(OwnNameCases), table::RowName());

// A row's folder and the path started lie in the case folder.
struct SubProgramDirCase : table::Row {
    std::string SubProgramDir;
    std::string Path;
};

const std::vector<SubProgramDirCase> SubProgramDirCases = {
    {"backslash", "sub\\", "sub\\X.exe"},
    {"slash", "sub/", "sub/X.exe"},
    // Without the closing "\" the folder runs into the name.
    {"none", "sub", "subX.exe"},
};

using SubProgramDirTest = table::Of<WindowsTest, SubProgramDirCase>;

TEST_P(SubProgramDirTest, WithOrWithoutItsClosingBackslash)
{
    const SubProgramDirCase &c = GetParam();
    SubProgram what;
    what.Status = 4;
    MakeFolder("sub");
    WriteSubProgram("sub\\X.exe", what);
    WriteSubProgram("subX.exe", what);
    Write("PG.CFG", ConfigText("./", Folder() + c.SubProgramDir, "2", "0", {"I7ABC 0 0 X.exe"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), Folder() + c.Path + "\nI7ABC-1\n5\n0\n12\n", 4);
}

INSTANTIATE_TEST_SUITE_P(Windows, SubProgramDirTest, ::testing::ValuesIn(SubProgramDirCases), table::RowName());

// A batch file would need the command interpreter, which would take the
// caller's words as commands: it is not started (no output, status 0),
// and it leaves no trace.
struct SubProgramKindCase : table::Row {
    std::string Text;
    bool Runs;           // Output is then what it writes behind the case folder's name
    std::string Output;
    int Status;
};

const std::vector<SubProgramKindCase> SubProgramKindCases = {
    {"exe", "hello.exe", true, "hello.exe\nI7ABC-1\n5\n0\n12\n", 9},
    {"bat", "hello.bat", false, "", 0},
    {"cmd", "hello.cmd", false, "", 0},
    {"BAT", "HELLO2.BAT", false, "", 0},
    {"BAT_named_in_lower_case", "hello2.bat", false, "", 0},
    {"missing_bat", "missing.bat", false, SubProgramNotFound, 0},
    // No extension is tried: "hello" is not hello.exe.
    {"no_extension", "hello", false, SubProgramNotFound, 0},
};

using SubProgramKindTest = table::Of<WindowsTest, SubProgramKindCase>;

TEST_P(SubProgramKindTest, ExeRunsAndBatchFilesDoNot)
{
    const SubProgramKindCase &c = GetParam();
    SubProgram what;
    what.Status = 9;
    WriteSubProgram("hello.exe", what);
    Write("hello.bat", "@echo batch ran>ran.txt\r\n@echo batch ran\r\n");
    Write("hello.cmd", "@echo batch ran>ran.txt\r\n@echo batch ran\r\n");
    Write("HELLO2.BAT", "@echo batch ran>ran.txt\r\n@echo batch ran\r\n");
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"I7ABC 0 0 " + c.Text}));
    RunOptions options;
    options.WorkingFolder = Folder();
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}, options), (c.Runs ? Folder() : "") + c.Output, c.Status);
    EXPECT_FALSE(std::filesystem::exists(InFolder("ran.txt")));
}

INSTANTIATE_TEST_SUITE_P(Windows, SubProgramKindTest, ::testing::ValuesIn(SubProgramKindCases), table::RowName());

TEST_F(WindowsTest, SubProgramGetsQuotesAndBackslashesWhole)
{
    WriteSubProgram("show.exe", SubProgram{});
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"I7ABC 0 0 show.exe"}));
    for (const std::vector<std::string> &words : std::vector<std::vector<std::string>>{
             {"I7ABC-1", "\"5\"", "a\"b", "c\\\"d"},
             {"I7ABC-1", "x\\", "\\\\", "\"\""},
             {"I7ABC-1", "%PATH%", "^&|<>", "\\\\server\\share"},
         }) {
        std::string expected = Folder() + "show.exe\n";
        for (const std::string &word : words)
            expected += word + "\n";
        SCOPED_TRACE(expected);
        EXPECT_RUN(Run(words), expected, 0);
    }
}

TEST_F(WindowsTest, SubProgramExitCodeGivesItsLow8Bits)
{
    // Windows has no signals: a program that crashes ends with an NTSTATUS
    // code, whose low 8 bits are the run's status.
    for (unsigned code : {0x100u, 0x1234u, 0xC0000005u, 0xC000013Au}) {
        SCOPED_TRACE(code);
        SubProgram what;
        what.Print = SubProgram::Words::None;
        what.Status = static_cast<int>(code);
        WriteSubProgram("code.exe", what);
        Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"I7ABC 0 0 code.exe"}));
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), "", static_cast<int>(code & 0xFF));
    }
}

struct HeldOpenCase : table::Row {
    DWORD Access;
    DWORD Sharing;
    std::string Output;
};

const std::vector<HeldOpenCase> HeldOpenCases = {
    {"open_for_writing_shared", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CrLf({"two"})},
    {"open_for_writing_shared_with_readers", GENERIC_WRITE, FILE_SHARE_READ, CrLf({"two"})},
    {"open_for_reading_shared_with_readers", GENERIC_READ, FILE_SHARE_READ, CrLf({"two"})},
    {"open_for_writing_shared_with_writers_only", GENERIC_WRITE, FILE_SHARE_WRITE, NoUserFile},
    {"open_and_shared_with_nobody", GENERIC_READ | GENERIC_WRITE, 0, NoUserFile},
};

using HeldOpenTest = table::Of<WindowsTest, HeldOpenCase>;

TEST_P(HeldOpenTest, UserFileHeldOpenByTheBbs)
{
    const HeldOpenCase &c = GetParam();
    Write("INF.SYS", UserRecord("I7ABC", 1));
    WriteSectionSetup(Folder());
    HANDLE held = HoldOpen("INF.SYS", c.Access, c.Sharing);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}), c.Output, 0);
    CloseHandle(held);
}

INSTANTIATE_TEST_SUITE_P(Windows, HeldOpenTest, ::testing::ValuesIn(HeldOpenCases), table::RowName());

TEST_F(WindowsTest, SectionTextThatNobodyElseMayReadIsAccessDenied)
{
    Write("INF.SYS", UserRecord("I7ABC", 1));
    WriteSectionSetup(Folder());
    HANDLE held = HoldOpen("PG.TXT", GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}), CrLf({"Runtime error 005 at 0003:0001."}), 5);
    CloseHandle(held);
}

TEST_F(WindowsTest, NamedPipeOrFolderInPlaceOfAFile)
{
    // A pipe is no file on a disk: refused at the open, without a wait for
    // data that never comes.
    std::string pipe = "\\\\.\\pipe\\bbspg-" + std::to_string(GetCurrentProcessId()) + "-";
    HANDLE server = CreateNamedPipeA((pipe + "INF.SYS").c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 4096,
                                     4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    WriteSectionSetup(pipe);
    RunOptions quickly;
    quickly.TimeoutSeconds = 10;
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, quickly), NoUserFile, 0);
    CloseHandle(server);

    Write("INF.SYS", UserRecord("I7ABC", 1));
    WriteSectionSetup(Folder());
    std::filesystem::remove(InFolder("PG.TXT"));
    MakeFolder("PG.TXT");
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, quickly), CrLf({"Runtime error 005 at 0003:0001."}), 5);
    MakeFolder("INF.SYS.D");
    MakeFolder("INF.SYS.D\\INF.SYS");
    Write("PG.CFG", ConfigText(Folder() + "INF.SYS.D\\", "./", "1", "0"));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, quickly), NoUserFile, 0);
}

TEST_F(WindowsTest, StandardOutputWithNoHandle)
{
    // BPQ32 passes no standard input; a host may pass no output either.
    // Nothing can be written: every write fails, as on a closed descriptor.
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", CrLf({"CMD"}));
    RunOptions none;
    none.CloseStdout = true;
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, none), "", 101);
    EXPECT_RUN(Run({"A"}, none), "", 101);
    // A run with nothing to write needs no handle.
    Write("PG.CMD", "");
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, none), "", 3);
    // The report cannot be written either: the status is the number of the
    // error being reported.
    std::filesystem::remove(InFolder("PG.CMD"));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, none), "", 2);
}

TEST_F(WindowsTest, StandardOutputPipeWithoutReader)
{
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", CrLf({"CMD"}));
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, &inheritable, 0));
    CloseHandle(read);
    RunOptions options;
    options.StdoutDescriptor = HandleToLong(write);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, options), "", 101);
    CloseHandle(write);
}

TEST_F(WindowsTest, LongOwnPathIsNotCut)
{
    // A program whose path is 253 characters long: its configuration's name
    // is 257, and the first 255 of it name the decoy ending in ".C", whose
    // EndOption of 1 would end the relay with status 2. (The system starts
    // no program from a path over 259 characters.)
    const std::string name(253 - Folder().size(), 'Q');
    std::string program = LinkProgram(name);
    ASSERT_EQ(program.size(), 253u);
    Write(name + ".CFG", ConfigText("./", "./", "2", "0"));
    Write(name + ".C", ConfigText("./", "./", "2", "1"));
    std::filesystem::remove(InFolder(name + ".CMD"));
    Write(name.substr(0, name.size() - 1) + ".CMD", CrLf({"decoy"}));
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}), CrLf({"Runtime error 002 at 0002:0001."}), 2);
}

}  // namespace
