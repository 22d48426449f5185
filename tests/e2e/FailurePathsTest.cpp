// Failures that real POSIX files, descriptors and limits produce, end to
// end: each input file missing, unreadable or replaced by something that is
// not a regular file, reads that fail after the open, standard output that
// cannot be written, and a fixture folder that no run changes. Hostile file
// content and arguments, which every system gives alike, are in
// HostileInputTest.cpp.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Fixtures.h"
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace {

bool FindProgram(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0;
}

// What stands in place of an input file.
enum class Stand {
    Missing,
    Folder,
    Fifo,
    DevZero,
    Socket,
    LinkLoop,
    ProcSelfMem,  // opens as a regular file; its first page cannot be read
    LowerCaseFolder,
};

const char *StandName(Stand stand)
{
    switch (stand) {
    case Stand::Missing:
        return "missing";
    case Stand::Folder:
        return "folder";
    case Stand::Fifo:
        return "fifo";
    case Stand::DevZero:
        return "dev_zero";
    case Stand::Socket:
        return "socket";
    case Stand::LinkLoop:
        return "link_loop";
    case Stand::ProcSelfMem:
        return "proc_self_mem";
    case Stand::LowerCaseFolder:
        return "lower_case_name_a_folder";
    }
    return "";
}

// The second name tried: the fixed part in lower case ("PG.cmd", "inf.sys").
std::string LowerCaseName(const std::string &name)
{
    std::string lower = name;
    std::size_t fixed = name == "INF.SYS" ? 0 : name.find('.');
    for (std::size_t i = fixed; i < lower.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    return lower;
}

class FailurePathsTest : public ProgramTest {
protected:
    // Puts stand in place of the file name; returns a descriptor to close
    // after the run (the listening socket), or -1.
    int Replace(const std::string &name, Stand stand)
    {
        std::string path = InFolder(name);
        std::filesystem::remove(path);
        switch (stand) {
        case Stand::Missing:
            return -1;
        case Stand::Folder:
            EXPECT_EQ(mkdir(path.c_str(), 0755), 0);
            return -1;
        case Stand::Fifo:
            EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
            return -1;
        case Stand::DevZero:
            std::filesystem::create_symlink("/dev/zero", path);
            return -1;
        case Stand::LinkLoop:
            std::filesystem::create_symlink(name, path);
            return -1;
        case Stand::ProcSelfMem:
            std::filesystem::create_symlink("/proc/self/mem", path);
            return -1;
        case Stand::LowerCaseFolder: {
            EXPECT_EQ(mkdir(InFolder(LowerCaseName(name)).c_str(), 0755), 0);
            return -1;
        }
        case Stand::Socket: {
            int listener = socket(AF_UNIX, SOCK_STREAM, 0);
            struct sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            EXPECT_LT(path.size(), sizeof address.sun_path);
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            EXPECT_EQ(bind(listener, reinterpret_cast<struct sockaddr *>(&address), sizeof address), 0);
            EXPECT_EQ(listen(listener, 1), 0);
            return listener;
        }
        }
        return -1;
    }
};

struct BadStateCase : table::Row {
    std::string File;
    std::string RunMode;
    Stand What;
    std::string Output;
    int Status;
};

// Every input file in every state; a row's name is the file's and the
// state's.
std::vector<BadStateCase> BadStateCases()
{
    std::vector<BadStateCase> cases;
    auto add = [&](const std::string &file, const std::string &runMode, Stand stand, const std::string &output,
                   int status) {
        std::string name = file + "_" + StandName(stand);
        name[name.find('.')] = '_';
        cases.push_back({{name}, file, runMode, stand, output, status});
    };
    for (Stand stand : {Stand::Missing, Stand::Folder, Stand::Fifo, Stand::DevZero, Stand::Socket,
                        Stand::LinkLoop, Stand::LowerCaseFolder})
        add("PG.CFG", "2", stand, NoConfiguration, 0);
    add("PG.CFG", "2", Stand::ProcSelfMem, Report(161, 1, 2), 161);
    for (Stand stand : {Stand::Missing, Stand::Folder, Stand::Fifo, Stand::DevZero, Stand::Socket,
                        Stand::LinkLoop, Stand::LowerCaseFolder, Stand::ProcSelfMem})
        add("INF.SYS", "1", stand, stand == Stand::ProcSelfMem ? Report(161, 4, 3) : NoUserFile,
            stand == Stand::ProcSelfMem ? 161 : 0);
    struct Numbered {
        Stand What;
        int Number;
        int Operation;
    };
    for (Numbered n : std::vector<Numbered>{{Stand::Missing, 2, 1},
                                            {Stand::Folder, 5, 1},
                                            {Stand::Fifo, 5, 1},
                                            {Stand::DevZero, 5, 1},
                                            {Stand::Socket, 5, 1},
                                            {Stand::LinkLoop, 3, 1},
                                            {Stand::LowerCaseFolder, 5, 1},
                                            {Stand::ProcSelfMem, 161, 2}}) {
        add("PG.CMD", "2", n.What, Report(n.Number, 2, n.Operation), n.Number);
        add("PG.TXT", "1", n.What, Report(n.Number, 3, n.Operation), n.Number);
    }
    return cases;
}

using BadStateTest = table::Of<FailurePathsTest, BadStateCase>;

TEST_P(BadStateTest, InputFile)
{
    const BadStateCase &c = GetParam();
    WriteGoodSetup(Folder(), c.RunMode);
    int keep = Replace(c.File, c.What);
    EXPECT_RUN(RunQuickly(Caller), c.Output, c.Status);
    if (keep >= 0)
        close(keep);
}

INSTANTIATE_TEST_SUITE_P(FailurePaths, BadStateTest, ::testing::ValuesIn(BadStateCases()), table::RowName());

TEST_F(FailurePathsTest, FolderOfAFileMissingOrNoFolder)
{
    WriteGoodSetup(Folder(), "1");
    RunOptions elsewhere;
    elsewhere.Argv0 = InFolder("gone/PG.EXE");
    EXPECT_RUN(RunQuickly(Caller, elsewhere), NoConfiguration, 0);
    for (const std::string &systemDir : {Folder() + "gone/", Folder() + "PG.CMD/"}) {
        SCOPED_TRACE(systemDir);
        Write("PG.CFG", ConfigText(systemDir, Folder(), "1", "0"));
        EXPECT_RUN(RunQuickly(Caller), NoUserFile, 0);
    }
}

// Permission bits do not stop root: as root the program is run as the
// unprivileged user "nobody" through setpriv.
class UnreadableFilesAndFoldersTest : public FailurePathsTest {
protected:
    void SetUp() override
    {
        FailurePathsTest::SetUp();
        asRoot_ = geteuid() == 0;
        if (asRoot_ && !FindProgram(Setpriv))
            GTEST_SKIP() << "running as root and setpriv is missing: permission bits cannot be tested";
        ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
        RunResult banner = RunAsUser({"A"});
        if (banner.Output != Banner)
            GTEST_SKIP() << "the unprivileged user cannot run " << BBSPG_EXECUTABLE
                         << " (status " << banner.Status << "): permission bits cannot be tested";
    }

    RunResult RunAsUser(const std::vector<std::string> &arguments) const
    {
        if (!asRoot_)
            return RunQuickly(arguments);
        std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        for (const std::string &word : ProgramCommand(program_))
            words.push_back(word);
        words.insert(words.end(), arguments.begin(), arguments.end());
        RunOptions options;
        options.TimeoutSeconds = 5;
        return RunHostProgram(Setpriv, words, options);
    }

    static constexpr const char *Setpriv = "/usr/bin/setpriv";
    bool asRoot_ = false;
};

struct UnreadableCase : table::Row {
    std::string File;
    std::string RunMode;
    std::string Output;
    int Status;
};

const std::vector<UnreadableCase> UnreadableCases = {
    {"PG_CFG", "PG.CFG", "2", NoConfiguration, 0},
    {"PG_CMD", "PG.CMD", "2", Report(5, 2, 1), 5},
    {"PG_TXT", "PG.TXT", "1", Report(5, 3, 1), 5},
    {"INF_SYS", "INF.SYS", "1", NoUserFile, 0},
};

using UnreadableFileTest = table::Of<UnreadableFilesAndFoldersTest, UnreadableCase>;

TEST_P(UnreadableFileTest, OfMode0)
{
    const UnreadableCase &c = GetParam();
    WriteGoodSetup(Folder(), c.RunMode);
    for (const char *name : {"PG.CFG", "PG.CMD", "PG.TXT", "INF.SYS"})
        ASSERT_EQ(chmod(InFolder(name).c_str(), 0644), 0);
    ASSERT_EQ(chmod(InFolder(c.File).c_str(), 0), 0);
    EXPECT_RUN(RunAsUser(Caller), c.Output, c.Status);
    // Readable and writable again, so that the folder can be removed (only
    // root may write a file of mode 0).
    ASSERT_EQ(chmod(InFolder(c.File).c_str(), 0644), 0);
}

INSTANTIATE_TEST_SUITE_P(FailurePaths, UnreadableFileTest, ::testing::ValuesIn(UnreadableCases), table::RowName());

TEST_F(UnreadableFilesAndFoldersTest, UserFileInAFolderThatMayNotBeSearched)
{
    WriteGoodSetup(Folder(), "1");
    ASSERT_EQ(mkdir(InFolder("locked").c_str(), 0700), 0);
    Write("locked/INF.SYS", UserRecord("I7ABC", 0));
    Write("PG.CFG", ConfigText(Folder() + "locked/", Folder(), "1", "0"));
    for (const char *name : {"PG.CFG", "PG.CMD", "PG.TXT"})
        ASSERT_EQ(chmod(InFolder(name).c_str(), 0644), 0);
    ASSERT_EQ(chmod(InFolder("locked").c_str(), asRoot_ ? 0700 : 0), 0);
    EXPECT_RUN(RunAsUser(Caller), NoUserFile, 0);
    ASSERT_EQ(chmod(InFolder("locked").c_str(), 0700), 0);
}

// An output big enough for several writes of the output buffer.
struct FullDeviceCase : table::Row {
    std::vector<std::string> Arguments;
    std::string CommandFile;  // empty: none
    int Status;
};

const std::vector<FullDeviceCase> FullDeviceCases = {
    {"banner", {"A"}, CrLf({"CMD"}), 101},
    {"configuration_message", Caller, "", 101},
    {"relay", Caller, CrLf({"CMD"}), 101},
    {"long_relay", Caller, LongCommandFile(), 101},
    // The report cannot be written either: the status is the number
    // of the error being reported.
    {"missing_command_file", Caller, "", 2},
};

using FullDeviceTest = table::Of<FailurePathsTest, FullDeviceCase>;

TEST_P(FullDeviceTest, StandardOutputOnIt)
{
    const FullDeviceCase &c = GetParam();
    int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    Write("PG.CFG", c.Name == "configuration_message" ? ConfigText("./", "./", "7", "0")
                                                      : ConfigText("./", "./", "2", "0"));
    if (!c.CommandFile.empty())
        Write("PG.CMD", c.CommandFile);
    RunOptions options;
    options.StdoutDescriptor = full;
    EXPECT_RUN(RunQuickly(c.Arguments, options), "", c.Status);
    close(full);
}

INSTANTIATE_TEST_SUITE_P(FailurePaths, FullDeviceTest, ::testing::ValuesIn(FullDeviceCases), table::RowName());

TEST_F(FailurePathsTest, StandardOutputClosedOrAPipeWithoutReader)
{
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", CrLf({"CMD"}));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    RunOptions pipe;
    pipe.StdoutDescriptor = ends[1];
    // Not killed by SIGPIPE: the write fails and the status says so.
    EXPECT_RUN(RunQuickly(Caller, pipe), "", 101);
    close(ends[1]);

    RunOptions closed;
    closed.CloseStdout = true;
    EXPECT_RUN(RunQuickly(Caller, closed), "", 101);
    EXPECT_RUN(RunQuickly({"A"}, closed), "", 101);
    // Descriptor 1 is then the first file the program opens, read-only, so no
    // write can reach a file.
    std::filesystem::remove(InFolder("PG.CMD"));
    EXPECT_RUN(RunQuickly(Caller, closed), "", 2);
    EXPECT_EQ(ReadFile(InFolder("PG.CFG")), ConfigText("./", "./", "2", "0"));
}

TEST_F(FailurePathsTest, NonBlockingPipeReadSlowlyGetsEveryByte)
{
    // A host may leave the pipe non-blocking: a full pipe is then a wait,
    // not a failed write.
    std::string file;
    for (int k = 0; k < 10; ++k)
        file += LongCommandFile();
    const std::string &relayed = file;
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", file);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[8192];
        for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0)
                break;
            received.append(buffer, static_cast<std::size_t>(got));
            usleep(200);
        }
    });
    RunOptions options;
    options.StdoutDescriptor = ends[1];
    RunResult result = RunQuickly(Caller, options);
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_RUN(result, "", 3);
    EXPECT_EQ(received.size(), relayed.size());
    EXPECT_TRUE(received == relayed);
}

TEST_F(FailurePathsTest, OutputWrittenBeforeAFailureStaysWritten)
{
    std::string relayed = LongCommandFile();
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", relayed);

    // The reader takes the first 64 KiB and goes away. The program must not
    // inherit the reading end.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    std::string taken;
    std::thread reader([&] {
        char buffer[4096];
        while (taken.size() < 65536) {
            ssize_t got = read(ends[0], buffer, std::min<std::size_t>(sizeof buffer, 65536 - taken.size()));
            if (got <= 0)
                break;
            taken.append(buffer, static_cast<std::size_t>(got));
        }
        close(ends[0]);
    });
    RunOptions pipe;
    pipe.StdoutDescriptor = ends[1];
    RunResult result = RunQuickly(Caller, pipe);
    close(ends[1]);
    reader.join();
    EXPECT_RUN(result, "", 101);
    EXPECT_EQ(taken.size(), 65536u);
    EXPECT_EQ(taken, relayed.substr(0, taken.size()));

    // A file-size limit on the output file: no death by SIGXFSZ, and the
    // file holds what fitted.
    const std::string prlimit = "/usr/bin/prlimit";
    if (!FindProgram(prlimit))
        GTEST_SKIP() << "prlimit is missing: the file-size limit is not tested";
    std::string outputPath = InFolder("output");
    int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(output, 0);
    std::vector<std::string> words = {"--fsize=100000", "--"};
    for (const std::string &word : ProgramCommand(program_))
        words.push_back(word);
    words.insert(words.end(), Caller.begin(), Caller.end());
    RunOptions limited;
    limited.StdoutDescriptor = output;
    limited.TimeoutSeconds = 5;
    EXPECT_RUN(RunHostProgram(prlimit, words, limited), "", 101);
    close(output);
    std::string written = ReadFile(outputPath);
    EXPECT_GE(written.size(), 65536u);
    EXPECT_EQ(written, relayed.substr(0, written.size()));
}

TEST_F(FailurePathsTest, SubProgramStatusSurvivesAnIgnoredSigchld)
{
    // A BBS that ignores SIGCHLD passes that on; the kernel would then reap
    // the sub-program itself and leave no status to wait for.
    const std::string env = "/usr/bin/env";
    if (!FindProgram(env))
        GTEST_SKIP() << "env is missing";
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"I7ABC 0 0 sub"}));
    Write("sub", "#!/bin/sh\nexit 7\n");
    ASSERT_EQ(chmod(InFolder("sub").c_str(), 0755), 0);
    std::vector<std::string> words = {"--ignore-signal=CHLD"};
    for (const std::string &word : ProgramCommand(program_))
        words.push_back(word);
    words.insert(words.end(), Caller.begin(), Caller.end());
    RunResult probe = RunHostProgram(env, {"--ignore-signal=CHLD", "true"});
    if (probe.Status != 0)
        GTEST_SKIP() << "env cannot start a program with SIGCHLD ignored";
    EXPECT_RUN(RunHostProgram(env, words), "", 7);

    // The sub-program's own children: with SIGCHLD still ignored the kernel
    // would reap them too, and the sub-program could never wait for their
    // status. A shell (and perl) sets SIGCHLD back for itself and so hides
    // this; env and grep leave it as they find it.
    Write("sub", "#!/usr/bin/env -S grep -h ^SigIgn: /proc/self/status\n");
    // grep takes the caller's words for files too, and finds none of them.
    RunResult shown = RunHostProgram(env, words);
    ASSERT_EQ(shown.Output.substr(0, 7), "SigIgn:") << shown.Output;
    // SIGCHLD is signal 17: bit 16 of the ignored mask must be clear.
    unsigned long long ignored = std::stoull(shown.Output.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << 16), 0u) << shown.Output;
}

TEST_F(FailurePathsTest, EmptyArgumentVectorGivesTheBanner)
{
    // Started with no argv[0] at all, the program still finds itself (or
    // not) and writes its banner. qemu-user needs an argument vector of its
    // own: under it the program gets what Linux (5.18 and later) makes of an
    // empty one, a single empty argument.
    std::vector<std::string> words = Emulator();
    if (UnderEmulation())
        words.insert(words.end(), {"-0", "", program_});
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        char *envp[] = {nullptr};
        execve(UnderEmulation() ? argv[0] : program_.c_str(), argv.data(), envp);
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(output, Banner);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Every entry of the folder: its type, mode, size, time and bytes.
struct FixtureFolderCase : table::Row {
    std::string RunMode;
    std::string Call;
    std::string Output;
    int Status;
};

const std::vector<FixtureFolderCase> FixtureFolderCases = {
    {"section_display", "1", "I7ABC-1", CrLf({"Hello"}), 0},
    {"command_relay", "2", "I7ABC-1", CrLf({"CMD ALL"}), 3},
    {"sub_program", "1", "SUB-1", "", 4},
    {"fixed_text", "1", "TEXT-1", CrLf({"closed"}), 0},
    {"command_line", "1", "CMD-1", CrLf({"PB ALL"}), 3},
    {"pass", "2", "PASS-1", CrLf({"CMD ALL"}), 3},
    {"configuration_message", "7", "I7ABC-1", RunModeMessage(7), 0},
};

using FixtureFolderTest = table::Of<FailurePathsTest, FixtureFolderCase>;

TEST_P(FixtureFolderTest, NoRunChangesIt)
{
    const FixtureFolderCase &c = GetParam();
    Write("PG.CMD", CrLf({"CMD &1"}));
    Write("PG.TXT", CrLf({"@@ 1", "Hello"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    Write("sub", "#!/bin/sh\nexit 4\n");
    ASSERT_EQ(chmod(InFolder("sub").c_str(), 0755), 0);
    Write("PG.CFG", ConfigText(Folder(), Folder(), c.RunMode, "0",
                               {"SUB 0 0 sub", "TEXT 1 0 closed", "CMD 2 0 PB &1", "PASS 3 0 x"}));
    std::map<std::string, std::string> before = FolderSnapshot(Folder());
    EXPECT_RUN(Run({c.Call, "5", "0", "0", "ALL"}), c.Output, c.Status);
    EXPECT_RUN(Run({"A"}), Banner, 0);
    EXPECT_EQ(FolderSnapshot(Folder()), before);
}

INSTANTIATE_TEST_SUITE_P(FailurePaths, FixtureFolderTest, ::testing::ValuesIn(FixtureFolderCases), table::RowName());

}  // namespace
