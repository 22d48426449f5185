// Runs the real executable as the BBS does: linked (POSIX) or copied
// (Windows) into a fresh folder under a program name, its files written
// there as raw bytes, standard input on /dev/null (POSIX) or none at all
// (Windows, as BPQ32 starts it), and the exact bytes of standard output and
// the exit status taken back. RunCase.cpp holds what both systems share, a
// second file what each system does its own way (RunCasePosix.cpp,
// RunCaseWin32.cpp), chosen by the build.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// True in the build for Windows, whose tests run under wine.
extern const bool OnWindows;

// A path of the build as the system under test names it (Windows: on drive
// Z:, with "\\").
std::string SystemPath(const std::string &buildPath);

// The user id that the tests run as (POSIX); 0 on Windows.
long EffectiveUserId();

// Skips the rest of a test that needs what Windows does not have ("no
// FIFOs", "no signals"), with that reason; does nothing on POSIX.
#define REQUIRE_POSIX(what)                                   \
    do {                                                      \
        if (OnWindows)                                        \
            GTEST_SKIP() << "not on Windows: " << (what);     \
    } while (0)

struct RunResult {
    std::string Output;  // standard output, byte for byte
    std::string Errors;  // standard error: the program never writes there
    int Status = -1;     // exit status, or 128 + N when signal N ended it;
                         // on Windows the whole exit code
    bool TimedOut = false;
};

// The result of a tool that ends its lines as the system's text files do
// (Windows: CR LF), with each of them as LF alone, as the tests compare it.
RunResult WithLineFeeds(RunResult result);

struct RunOptions {
    std::string Argv0;            // empty: the program's path in the folder;
                                  // on Windows the first word of the command line
    std::string WorkingFolder;    // empty: the case folder
    int StdoutDescriptor = -1;    // >= 0: standard output goes there, not to a
                                  // pipe (on Windows an inheritable HANDLE's value)
    bool CloseStdout = false;     // start with descriptor 1 closed (Windows: no
                                  // standard output handle)
    bool IdleStdin = false;       // standard input on a pipe that nobody writes to
    bool FoundByCommandLine = false;  // Windows: no application name, the system
                                      // finds the program from the command line's
                                      // first word (Argv0), as BPQ32 starts it
    std::string CommandLine;      // Windows: the whole command line as it stands
                                  // (empty: Argv0 and the words)
    std::vector<std::string> Environment;  // empty: the test's own environment
    int TimeoutSeconds = 20;
};

// What a sub-program written by ProgramTest::WriteSubProgram does, in this
// order: writes its argument vector, writes Text as it stands, writes the
// value of the environment variable Variable and a line end, sleeps, and
// ends with Status.
struct SubProgram {
    enum class Words {
        None,
        Lines,     // argv[0] and every argument, each followed by a line feed
        Barred,    // every argument (not argv[0]), each followed by "|"
    };
    Words Print = Words::Lines;
    std::string Text;
    std::string Variable;  // empty: none
    int SleepSeconds = 0;
    int Status = 0;
    int Signal = 0;           // POSIX: kills itself with this signal at the end
    bool Executable = true;   // false: the file cannot be run (POSIX: no
                              // execute permission; Windows: no program file)
};

// Lines each closed by CR LF, as the program writes them and as the BBS's
// DOS text files hold them.
std::string CrLf(std::initializer_list<std::string_view> lines);

// A configuration file: the four value lines, the exception lines, and the
// "-----" terminator, all with CR LF.
std::string ConfigText(std::string_view systemDir, std::string_view subProgramDir,
                       std::string_view runMode, std::string_view endOption,
                       std::initializer_list<std::string_view> exceptions = {});

// One record of the user file: callsign at offset 0, language at offset 93
// (size 360) or at offset 109 (size 380).
std::string UserRecord(std::string_view callsign, unsigned char language, std::size_t size = 360);

void WriteFile(const std::string &path, std::string_view bytes);
std::string ReadFile(const std::string &path);
// Opens a file for writing and keeps it so, as an upload in progress does:
// a descriptor that the programs the test starts do not inherit, for
// CloseWrittenFile; -1 when it cannot be opened.
int OpenWrittenFile(const std::string &path);
void CloseWrittenFile(int descriptor);

// The emulator that runs the program under test in a cross build, as the
// words of its command ("/usr/bin/qemu-arm"); empty in a native build, and
// in the build for Windows, whose tests run under wine with the program.
const std::vector<std::string> &Emulator();
inline bool UnderEmulation() { return !Emulator().empty(); }

// The argument vector that starts the program file under test with argv0 as
// its argv[0] (empty: the file's path): that argv[0] alone, or under
// qemu-user "EMULATOR -0 ARGV0 FILE", the vector of the emulator.
std::vector<std::string> ProgramCommand(const std::string &program, const std::string &argv0 = "");

// In a child process: replaces it by the program file under test with the
// given argv[1..] (through the emulator in a cross build), or ends it with
// status 127.
[[noreturn]] void ExecProgramFile(const std::string &program, const std::vector<std::string> &arguments);

// Runs the program file under test with the given argv[1..] and returns
// what it gave back. On Windows the words are joined by single spaces into
// the command line, as BPQ32 joins them.
RunResult RunProgramFile(const std::string &program, const std::vector<std::string> &arguments,
                         const RunOptions &options = {});

// Runs a program of the machine the tests run on (valgrind, setpriv, ...)
// as it stands, with the given argv[1..].
RunResult RunHostProgram(const std::string &file, const std::vector<std::string> &arguments,
                         const RunOptions &options = {});

// A run that is left going: its standard output is read as it comes, and it
// is ended from outside as a host ends it (SIGKILL; TerminateProcess).
struct RunningProgram {
    long long Process = -1;  // the process id or HANDLE
    long long Output = -1;   // the reading end of its standard output
};
RunningProgram StartProgramFile(const std::string &program, const std::vector<std::string> &arguments);
// What the program writes up to its first line feed, waiting at most
// timeoutMs for it.
std::string ReadFirstLine(RunningProgram &run, int timeoutMs);
// Ends the program at once; true when it was still running.
bool EndProgram(RunningProgram &run);
// True when its standard output reaches its end within timeoutMs: nothing
// holds the pipe open any more. Closes the reading end.
bool OutputEndsWithin(RunningProgram &run, int timeoutMs);

// A test whose case folder holds the program linked as PG.EXE.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The case folder, with a trailing "/" (Windows: "\\").
    const std::string &Folder() const { return folder_; }
    std::string InFolder(std::string_view name) const { return folder_ + std::string(name); }
    // Writes a file in the case folder.
    void Write(std::string_view name, std::string_view bytes) const;
    // Makes a folder in the case folder.
    void MakeFolder(std::string_view name) const;
    // Links the program into the folder under another name (Windows: copies
    // it there); returns its path.
    std::string LinkProgram(std::string_view name) const;
    // Puts a sub-program that does what says under name in the case folder
    // (a shell script; on Windows a copy of a small test program, told by a
    // file beside it); returns its path.
    std::string WriteSubProgram(std::string_view name, const SubProgram &what) const;
    // Writes a file in the case folder that is a hole up to offset, then
    // tail. Returns the reason it could not be made so (a file system that
    // keeps no holes would be filled), or the empty text.
    std::string WriteSparse(const std::string &name, std::int64_t offset, const std::string &tail) const;

    RunResult Run(const std::vector<std::string> &arguments, const RunOptions &options = {}) const;
    // Run with a short time limit: a run that blocks on its input fails.
    RunResult RunQuickly(const std::vector<std::string> &arguments, RunOptions options = {}) const;

    std::string program_;

private:
    std::string folder_;
};

// A test of a suite whose every case reads one file that the case does not
// write itself: the case folder holds that file beside the program from the
// start. Its bytes are made from the case folder's name, which they may hold.
class ProgramTestWithFile : public ProgramTest {
protected:
    using Bytes = std::string (*)(const std::string &folder);
    ProgramTestWithFile(std::string_view name, Bytes bytes) : name_(name), bytes_(bytes) {}
    void SetUp() override;

private:
    std::string_view name_;
    Bytes bytes_;
};

// Skips what is left of a test in a cross build, whose emulator cannot give
// what the test checks; the test still runs natively and on the target.
#define SKIP_UNDER_EMULATION(reason)                                  \
    do {                                                              \
        if (UnderEmulation())                                         \
            GTEST_SKIP() << "under qemu-user: " << reason;            \
    } while (0)

// Expects the exact output and status, and nothing on standard error.
#define EXPECT_RUN(result, output, status)                 \
    do {                                                   \
        const RunResult &r_ = (result);                    \
        EXPECT_FALSE(r_.TimedOut);                         \
        EXPECT_EQ(r_.Output, (output));                    \
        EXPECT_EQ(r_.Status, (status));                    \
        EXPECT_EQ(r_.Errors, "");                          \
    } while (0)
