// The end-to-end test helper on POSIX: runs of the real program (through the
// emulator of a cross build), case folders and the program linked into them,
// sub-programs as shell scripts.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "RunCase.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

// Starts programs with fork and exec and takes back their output and status through pipes.
// ProgramTest::SetUp makes the case folder and links the program into it; RunProgramFile and
// RunHostProgram then build an argument vector for RunCommand, which forks, lets Collect read both
// pipes and reaps the child. StartProgramFile instead leaves the child running: the caller must
// later reap it with EndProgram and close its pipe with OutputEndsWithin.
const bool OnWindows = false;

std::string SystemPath(const std::string &buildPath)
{
    return buildPath;
}

long EffectiveUserId()
{
    return static_cast<long>(geteuid());
}

namespace {

// Reads both pipes until they close or the time runs out.
void Collect(int outFd, int errFd, RunResult &result, int timeoutSeconds)
{
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    // A descriptor of -1 means that stream has no pipe; it is not counted here, and poll skips
    // negative descriptors.
    int open = (outFd >= 0) + (errFd >= 0);
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    char buffer[65536];
    while (open > 0) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The nanosecond part may be negative and still adds up: from 10.9 s to 12.1 s gives 2000
        // - 800 = 1200 ms.
        long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        long leftMs = timeoutSeconds * 1000L - elapsedMs;
        if (leftMs <= 0) {
            result.TimedOut = true;
            return;
        }
        // Waiting on both pipes at once keeps a child from blocking on a full error pipe while
        // only its output is read.
        int ready = poll(fds, 2, static_cast<int>(leftMs));
        if (ready < 0 && errno == EINTR)
            continue;
        // When poll times out, the check at the top of the loop sets TimedOut.
        if (ready <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (i == 0 ? result.Output : result.Errors).append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // A pipe ends only when its last writer closes it, so a descendant still holding
                // it keeps the loop going until the time limit.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

const std::vector<std::string> &Emulator()
{
    static const std::vector<std::string> words = [] {
        std::vector<std::string> split;
        std::istringstream text(BBSPG_EMULATOR);
        for (std::string word; text >> word;)
            split.push_back(word);
        return split;
    }();
    return words;
}

std::vector<std::string> ProgramCommand(const std::string &program, const std::string &argv0)
{
    // Under emulation the name follows "-0" and the real path comes after it, so the program can
    // see an argv[0] that differs from its file.
    std::string name = argv0.empty() ? program : argv0;
    if (!UnderEmulation())
        return {name};
    std::vector<std::string> words = Emulator();
    words.insert(words.end(), {"-0", name, program});
    return words;
}

void ExecProgramFile(const std::string &program, const std::vector<std::string> &arguments)
{
    std::vector<std::string> words = ProgramCommand(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    // argv points into the strings of words, which must not change or go away before execv.
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(UnderEmulation() ? argv[0] : program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
}

namespace {

// Runs file with the argument vector words (argv[0] included).
RunResult RunCommand(const std::string &file, std::vector<std::string> words, const RunOptions &options)
{
    RunResult result;
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // Without a pipe out stays at -1, which Collect and the closing code below check for. A failed
    // pipe returns the default Status of -1.
    if (options.StdoutDescriptor < 0 && !options.CloseStdout && pipe2(out, O_CLOEXEC) != 0)
        return result;
    if (pipe2(err, O_CLOEXEC) != 0)
        return result;
    int idle[2] = {-1, -1};
    if (options.IdleStdin && pipe2(idle, O_CLOEXEC) != 0)
        return result;

    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = options.Environment;
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDONLY);
        // dup2 clears close-on-exec on the copies, so 0, 1 and 2 survive exec while the original
        // pipe ends close by themselves.
        dup2(options.IdleStdin ? idle[0] : null, 0);
        if (options.CloseStdout)
            close(1);
        else
            dup2(options.StdoutDescriptor >= 0 ? options.StdoutDescriptor : out[1], 1);
        dup2(err[1], 2);
        // The folder changes before exec, so a relative file would be looked up from
        // WorkingFolder.
        if (!options.WorkingFolder.empty() && chdir(options.WorkingFolder.c_str()) != 0)
            _exit(126);
        // An ignored signal stays ignored across exec; the default action lets a write to a closed
        // pipe end the program.
        signal(SIGPIPE, SIG_DFL);
        if (options.Environment.empty())
            execv(file.c_str(), argv.data());
        else
            execve(file.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The test must give up its own writing ends, or Collect would never see the end of the pipes.
    // idle[1] stays open until the child is reaped, so an idle standard input blocks instead of
    // ending.
    if (out[1] >= 0)
        close(out[1]);
    close(err[1]);
    if (idle[0] >= 0)
        close(idle[0]);
    Collect(out[0], err[0], result, options.TimeoutSeconds);
    // Must come before waitpid, which would otherwise last as long as the child. Output read
    // before the limit stays in result.
    if (result.TimedOut)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGKILL (9) gives 128 + 9 = 137.
    result.Status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    if (out[0] >= 0)
        close(out[0]);
    close(err[0]);
    if (idle[1] >= 0)
        close(idle[1]);
    return result;
}

}  // namespace

RunResult RunProgramFile(const std::string &program, const std::vector<std::string> &arguments,
                         const RunOptions &options)
{
    std::vector<std::string> words = ProgramCommand(program, options.Argv0);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // In a cross build the file to execute is the emulator; the program is then one of its
    // arguments.
    return RunCommand(UnderEmulation() ? Emulator()[0] : program, words, options);
}

RunResult RunHostProgram(const std::string &file, const std::vector<std::string> &arguments,
                         const RunOptions &options)
{
    std::vector<std::string> words = {options.Argv0.empty() ? file : options.Argv0};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunCommand(file, words, options);
}

RunningProgram StartProgramFile(const std::string &program, const std::vector<std::string> &arguments)
{
    RunningProgram run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    pid_t child = fork();
    if (child == 0) {
        // These descriptors are not close-on-exec, so both originals are closed by hand, leaving
        // descriptor 1 as the child's only hold on the pipe.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        ExecProgramFile(program, arguments);
    }
    // Without this the test itself would keep the pipe open, and OutputEndsWithin could not see
    // its end.
    close(out[1]);
    run.Process = child;
    run.Output = out[0];
    return run;
}

std::string ReadFirstLine(RunningProgram &run, int timeoutMs)
{
    std::string got;
    char buffer[64];
    struct pollfd reader = {static_cast<int>(run.Output), POLLIN, 0};
    while (got.find('\n') == std::string::npos && poll(&reader, 1, timeoutMs) > 0) {
        ssize_t n = read(reader.fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // One read takes up to 64 bytes, so bytes arriving together with the line feed are
        // returned as well.
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

bool EndProgram(RunningProgram &run)
{
    kill(static_cast<pid_t>(run.Process), SIGKILL);
    int status = 0;
    // A child that had already ended keeps its own status, so the result is then false unless
    // SIGKILL had ended it. The process id is used up after this call.
    waitpid(static_cast<pid_t>(run.Process), &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool OutputEndsWithin(RunningProgram &run, int timeoutMs)
{
    struct pollfd reader = {static_cast<int>(run.Output), POLLIN, 0};
    char buffer[64];
    // Unread output makes read return more than 0 and the answer false, so it must have been read
    // before.
    bool ended = poll(&reader, 1, timeoutMs) == 1 && read(reader.fd, buffer, sizeof buffer) == 0;
    close(reader.fd);
    return ended;
}

void ProgramTest::SetUp()
{
    // mkdtemp overwrites the X characters in place, so this must be a writable array; afterwards
    // it holds the real folder name.
    char pattern[] = "/tmp/bbspg-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = std::string(pattern) + "/";
    program_ = LinkProgram("PG.EXE");
}

std::string ProgramTest::LinkProgram(std::string_view name) const
{
    std::string path = InFolder(name);
    std::error_code failure;
    // Being a symbolic link, it can be removed with the case folder without touching the built
    // program.
    std::filesystem::create_symlink(BBSPG_EXECUTABLE, path, failure);
    EXPECT_FALSE(failure) << "cannot link the program as " << path;
    return path;
}

namespace {

// The text in single quotes for the shell.
std::string Quoted(const std::string &text)
{
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// The tests are built with 64-bit file offsets, as the program is.
static_assert(sizeof(off_t) == 8);

std::string ProgramTest::WriteSparse(const std::string &name, std::int64_t offset, const std::string &tail) const
{
    std::string path = InFolder(name);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return "cannot create " + path;
    // Writing past the end of the empty file leaves everything before offset as a hole.
    ssize_t wrote = pwrite(file, tail.data(), tail.size(), static_cast<off_t>(offset));
    struct stat status = {};
    int statted = fstat(file, &status);
    close(file);
    if (wrote != static_cast<ssize_t>(tail.size()))
        return "cannot write " + std::to_string(offset + static_cast<std::int64_t>(tail.size())) + " bytes of " +
               path;
    if (statted != 0 || status.st_size != offset + static_cast<std::int64_t>(tail.size()))
        return path + " does not have the size written";
    // st_blocks counts units of 512 bytes, so the limit of 16 MiB is 32768 blocks; st_size would
    // count the hole too.
    if (static_cast<std::int64_t>(status.st_blocks) * 512 > 16 * 1024 * 1024)
        return "the file system of " + path + " keeps no holes: the file would fill the disk";
    return "";
}

std::string ProgramTest::WriteSubProgram(std::string_view name, const SubProgram &what) const
{
    std::string script = "#!/bin/sh\n";
    if (what.Print == SubProgram::Words::Lines)
        script += "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done\n";
    // printf repeats its format for each argument: a and b give "a|b|".
    if (what.Print == SubProgram::Words::Barred)
        script += "printf '%s|' \"$@\"\n";
    // Passing the text as an argument, not as the format, keeps its percent signs and backslashes
    // as they are.
    if (!what.Text.empty())
        script += "printf '%s' " + Quoted(what.Text) + "\n";
    if (!what.Variable.empty())
        script += "printf '%s\\n' \"$" + what.Variable + "\"\n";
    // exec keeps the process id, so a SIGKILL from RunCommand hits the sleep itself and its pipes
    // close. No later line of the script runs.
    if (what.SleepSeconds > 0)
        script += "exec sleep " + std::to_string(what.SleepSeconds) + "\n";
    if (what.Signal != 0)
        script += "kill -" + std::to_string(what.Signal) + " $$\n";
    script += "exit " + std::to_string(what.Status) + "\n";
    std::string path = InFolder(name);
    Write(name, script);
    // Without execute permission exec fails, even for root.
    EXPECT_EQ(chmod(path.c_str(), what.Executable ? 0755 : 0644), 0);
    return path;
}

int OpenWrittenFile(const std::string &path)
{
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
}

void CloseWrittenFile(int descriptor)
{
    close(descriptor);
}
