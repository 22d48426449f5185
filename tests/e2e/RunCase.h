// Runs the real executable as the BBS does: linked into a fresh folder under
// a program name, its files written there as raw bytes, standard input on
// /dev/null, and the exact bytes of standard output and the exit status
// taken back.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

struct RunResult {
    std::string Output;  // standard output, byte for byte
    std::string Errors;  // standard error: the program never writes there
    int Status = -1;     // exit status, or 128 + N when signal N ended it
    bool TimedOut = false;
};

struct RunOptions {
    std::string Argv0;            // empty: the program's path in the folder
    std::string WorkingFolder;    // empty: the case folder
    int StdoutDescriptor = -1;    // >= 0: standard output goes there, not to a pipe
    bool CloseStdout = false;     // start with descriptor 1 closed
    std::vector<std::string> Environment;  // empty: the test's own environment
    int TimeoutSeconds = 20;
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

// The emulator that runs the program under test in a cross build, as the
// words of its command ("/usr/bin/qemu-arm"); empty in a native build.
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
// what it gave back.
RunResult RunProgramFile(const std::string &program, const std::vector<std::string> &arguments,
                         const RunOptions &options = {});

// Runs a program of the machine the tests run on (valgrind, setpriv, ...)
// as it stands, with the given argv[1..].
RunResult RunHostProgram(const std::string &file, const std::vector<std::string> &arguments,
                         const RunOptions &options = {});

// A test whose case folder holds the program linked as PG.EXE.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The case folder, with a trailing "/".
    const std::string &Folder() const { return folder_; }
    std::string InFolder(std::string_view name) const { return folder_ + std::string(name); }
    // Writes a file in the case folder.
    void Write(std::string_view name, std::string_view bytes) const;
    // Links the program into the folder under another name; returns its path.
    std::string LinkProgram(std::string_view name) const;

    RunResult Run(const std::vector<std::string> &arguments, const RunOptions &options = {}) const;

    std::string program_;

private:
    std::string folder_;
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
