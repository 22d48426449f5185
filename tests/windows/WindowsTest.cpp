// The program on Windows end to end: what only Windows has (drive letters
// and backslashes, BPQ32's command line, batch files, files that the BBS
// holds open, a run without a standard output handle) and the Windows cases
// of the failures that POSIX makes with FIFOs, closed pipes and signals.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"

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

TEST_F(WindowsTest, OwnNameEndsWhereTheCommandLineStopsNamingTheProgram)
{
    // BPQ32 under "Program Files" writes its name unquoted, spaces and all.
    // Real Windows hands such a line over unchanged; wine does so only when
    // the program is started by its application name (without one it quotes
    // the name itself), so each line runs both ways where the system finds
    // the program from it. Argument 1 decides the exception, arguments 5 and
    // 6 fill the command line: a name skipped wrongly shifts them all.
    MakeFolder("Program Files");
    MakeFolder("Program Files\\BPQ32");
    MakeFolder("Program Files\\BPQ32\\PG");
    std::string program = LinkProgram("Program Files\\BPQ32\\PG\\info.exe");
    Write("Program Files\\BPQ32\\PG\\info.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 2 0 [I7ABC:&1|&2]"}));
    Write("Program Files\\BPQ32\\PG\\info.CMD", CrLf({"[other:&1|&2]"}));
    const std::string bpq = Folder() + "Program Files\\BPQ32\\";
    const std::string bpqSlashes = WithSlashes(bpq);
    const std::string words = "I7ABC 1 0 0 HELLO WORLD";
    const std::string right = CrLf({"[I7ABC:HELLO|WORLD]"});
    struct Case {
        std::string Line;
        bool FoundByTheSystem;  // the system finds the program from the line
        std::string Output;
    } cases[] = {
        {bpqSlashes + "PG/info " + words, true, right},
        {bpqSlashes + "PG/info.exe " + words, true, right},
        {bpq + "PG\\INFO " + words, true, right},
        {bpq + "pg\\Info.EXE " + words, true, right},
        {"\"" + bpq + "PG\\info\" " + words, true, right},
        {bpqSlashes + "PG/info\t" + words, true, right},
        {"PG.exe\t" + words, false, right},
        // No match: the name ends at the first space, as the system's parse
        // ends it, and "Place/info" is argument 1.
        {"C:/Other Place/info " + words, false, CrLf({"[other:0|HELLO]"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line);
        RunOptions options;
        options.CommandLine = c.Line;
        EXPECT_RUN(RunProgramFile(program, {}, options), c.Output, 3);
        if (c.FoundByTheSystem) {
            options.FoundByCommandLine = true;
            EXPECT_RUN(RunProgramFile("", {}, options), c.Output, 3);
        }
    }
}

TEST_F(WindowsTest, SubProgramDirWithOrWithoutItsClosingBackslash)
{
    SubProgram what;
    what.Status = 4;
    MakeFolder("sub");
    WriteSubProgram("sub\\X.exe", what);
    WriteSubProgram("subX.exe", what);
    struct Case {
        std::string SubProgramDir;
        std::string Path;
    };
    for (const Case &c : std::vector<Case>{
             {Folder() + "sub\\", Folder() + "sub\\X.exe"},
             {Folder() + "sub/", Folder() + "sub/X.exe"},
             // Without the closing "\" the folder runs into the name.
             {Folder() + "sub", Folder() + "subX.exe"},
         }) {
        SCOPED_TRACE(c.SubProgramDir);
        Write("PG.CFG", ConfigText("./", c.SubProgramDir, "2", "0", {"I7ABC 0 0 X.exe"}));
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}), c.Path + "\nI7ABC-1\n5\n0\n12\n", 4);
    }
}

TEST_F(WindowsTest, SubProgramExeRunsAndBatchFilesDoNot)
{
    SubProgram what;
    what.Status = 9;
    WriteSubProgram("hello.exe", what);
    // A batch file would need the command interpreter, which would take the
    // caller's words as commands: it is not started (no output, status 0),
    // and it leaves no trace.
    Write("hello.bat", "@echo batch ran>ran.txt\r\n@echo batch ran\r\n");
    Write("hello.cmd", "@echo batch ran>ran.txt\r\n@echo batch ran\r\n");
    Write("HELLO2.BAT", "@echo batch ran>ran.txt\r\n@echo batch ran\r\n");
    struct Case {
        std::string Text;
        std::string Output;
        int Status;
    };
    for (const Case &c : std::vector<Case>{
             {"hello.exe", Folder() + "hello.exe\nI7ABC-1\n5\n0\n12\n", 9},
             {"hello.bat", "", 0},
             {"hello.cmd", "", 0},
             {"HELLO2.BAT", "", 0},
             {"hello2.bat", "", 0},
             {"missing.bat", SubProgramNotFound, 0},
             // No extension is tried: "hello" is not hello.exe.
             {"hello", SubProgramNotFound, 0},
         }) {
        SCOPED_TRACE(c.Text);
        Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"I7ABC 0 0 " + c.Text}));
        RunOptions options;
        options.WorkingFolder = Folder();
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12"}, options), c.Output, c.Status);
        EXPECT_FALSE(std::filesystem::exists(InFolder("ran.txt")));
    }
}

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

TEST_F(WindowsTest, UserFileHeldOpenByTheBbs)
{
    Write("INF.SYS", UserRecord("I7ABC", 1));
    WriteSectionSetup(Folder());
    struct Case {
        std::string Name;
        DWORD Access;
        DWORD Sharing;
        std::string Output;
    };
    for (const Case &c : std::vector<Case>{
             {"open for writing, shared", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
              CrLf({"two"})},
             {"open for writing, shared with readers", GENERIC_WRITE, FILE_SHARE_READ, CrLf({"two"})},
             {"open for reading, shared with readers", GENERIC_READ, FILE_SHARE_READ, CrLf({"two"})},
             {"open for writing, shared with writers only", GENERIC_WRITE, FILE_SHARE_WRITE, NoUserFile},
             {"open and shared with nobody", GENERIC_READ | GENERIC_WRITE, 0, NoUserFile},
         }) {
        SCOPED_TRACE(c.Name);
        HANDLE held = HoldOpen("INF.SYS", c.Access, c.Sharing);
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}), c.Output, 0);
        CloseHandle(held);
    }
    // A section text that nobody may read besides its holder: access denied.
    Write("INF.SYS", UserRecord("I7ABC", 1));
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
