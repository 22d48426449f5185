// The end-to-end test helper on Windows (the tests run under wine): runs of
// the real program by CreateProcessA, as BPQ32 starts a PG (one command
// line, inherited handles, no standard input), case folders with copies of
// the program, and sub-programs that are copies of a small test program.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "RunCase.h"
#include "WindowsPath.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <thread>

const bool OnWindows = true;

namespace {

// The test's own output byte for byte, as the test runner reads its list of
// tests.
const int BinaryOutput = _setmode(_fileno(stdout), _O_BINARY);

// An inheritable handle of the NUL device, or of a pipe's end.
SECURITY_ATTRIBUTES Inheritable()
{
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof attributes;
    attributes.bInheritHandle = TRUE;
    return attributes;
}

// A pipe whose end for the child is inheritable and whose end for the test
// is not.
bool MakePipe(HANDLE &ours, HANDLE &theirs, bool theyWrite)
{
    SECURITY_ATTRIBUTES attributes = Inheritable();
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &attributes, 0))
        return false;
    ours = theyWrite ? read : write;
    theirs = theyWrite ? write : read;
    SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
    return true;
}

// Reads the pipe to its end.
void Drain(HANDLE pipe, std::string &into)
{
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into.append(buffer, got);
}

// The command line: the words joined by single spaces, the first quoted
// when it holds a space.
std::string CommandLine(const std::string &first, const std::vector<std::string> &arguments)
{
    std::string line = first.find(' ') == std::string::npos ? first : "\"" + first + "\"";
    for (const std::string &argument : arguments)
        line += " " + argument;
    return line;
}

// CreateProcessA, tried again when wine fails a start with an internal
// error, as it now and then does under load: the program has not run then.
BOOL StartProcess(const char *application, std::string &line, const void *environment, const char *folder,
                  STARTUPINFOA &startup, PROCESS_INFORMATION &started)
{
    for (int tries = 1;; ++tries) {
        if (CreateProcessA(application, line.data(), nullptr, nullptr, TRUE, 0, const_cast<void *>(environment),
                           folder, &startup, &started))
            return TRUE;
        if (GetLastError() != ERROR_INTERNAL_ERROR || tries == 3)
            return FALSE;
        Sleep(100);
    }
}

// The environment block: each entry closed by a NUL, and one NUL more.
std::string EnvironmentBlock(const std::vector<std::string> &entries)
{
    std::string block;
    for (const std::string &entry : entries) {
        block += entry;
        block += '\0';
    }
    return block + '\0';
}

}  // namespace

std::string SystemPath(const std::string &buildPath)
{
    return WindowsPath(buildPath);
}

long EffectiveUserId()
{
    return 0;
}

const std::vector<std::string> &Emulator()
{
    static const std::vector<std::string> none;
    return none;
}

std::vector<std::string> ProgramCommand(const std::string &program, const std::string &argv0)
{
    return {argv0.empty() ? program : argv0};
}

// No process is replaced on Windows: the program runs with this one's
// standard handles, and its exit code ends this process.
void ExecProgramFile(const std::string &program, const std::vector<std::string> &arguments)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string line = CommandLine(program, arguments);
    PROCESS_INFORMATION started = {};
    if (!StartProcess(program.c_str(), line, nullptr, nullptr, startup, started))
        ExitProcess(127);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 127;
    GetExitCodeProcess(started.hProcess, &code);
    ExitProcess(code);
}

RunResult RunProgramFile(const std::string &program, const std::vector<std::string> &arguments,
                         const RunOptions &options)
{
    RunResult result;
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    HANDLE idleWrite = nullptr, idleRead = nullptr;
    bool pipedOutput = options.StdoutDescriptor < 0 && !options.CloseStdout;
    if (pipedOutput && !MakePipe(outRead, outWrite, true))
        return result;
    if (!MakePipe(errRead, errWrite, true))
        return result;
    if (options.IdleStdin && !MakePipe(idleWrite, idleRead, false))
        return result;

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = idleRead;
    startup.hStdOutput = options.CloseStdout           ? nullptr
                         : options.StdoutDescriptor >= 0 ? LongToHandle(options.StdoutDescriptor)
                                                         : outWrite;
    startup.hStdError = errWrite;
    std::string line = !options.CommandLine.empty() ? options.CommandLine
                                                    : CommandLine(options.Argv0.empty() ? program : options.Argv0, arguments);
    std::string environment = EnvironmentBlock(options.Environment);
    PROCESS_INFORMATION started = {};
    BOOL ran = StartProcess(options.FoundByCommandLine ? nullptr : program.c_str(), line,
                            options.Environment.empty() ? nullptr : environment.data(),
                            options.WorkingFolder.empty() ? nullptr : options.WorkingFolder.c_str(), startup, started);
    for (HANDLE theirs : {outWrite, errWrite, idleRead})
        if (theirs != nullptr)
            CloseHandle(theirs);
    if (!ran) {
        result.Errors = "cannot start " + program + ": error " + std::to_string(GetLastError());
        for (HANDLE ours : {outRead, errRead, idleWrite})
            if (ours != nullptr)
                CloseHandle(ours);
        return result;
    }
    CloseHandle(started.hThread);
    std::thread outReader([&] {
        if (outRead != nullptr)
            Drain(outRead, result.Output);
    });
    std::thread errReader([&] { Drain(errRead, result.Errors); });
    if (WaitForSingleObject(started.hProcess, static_cast<DWORD>(options.TimeoutSeconds) * 1000) != WAIT_OBJECT_0) {
        result.TimedOut = true;
        TerminateProcess(started.hProcess, 255);
        WaitForSingleObject(started.hProcess, INFINITE);
    }
    outReader.join();
    errReader.join();
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    result.Status = static_cast<int>(code);
    CloseHandle(started.hProcess);
    for (HANDLE ours : {outRead, errRead, idleWrite})
        if (ours != nullptr)
            CloseHandle(ours);
    return result;
}

RunResult RunHostProgram(const std::string &file, const std::vector<std::string> &arguments,
                         const RunOptions &options)
{
    return RunProgramFile(file, arguments, options);
}

RunningProgram StartProgramFile(const std::string &program, const std::vector<std::string> &arguments)
{
    RunningProgram run;
    HANDLE outRead = nullptr, outWrite = nullptr;
    if (!MakePipe(outRead, outWrite, true))
        return run;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    std::string line = CommandLine(program, arguments);
    PROCESS_INFORMATION started = {};
    BOOL ran = StartProcess(program.c_str(), line, nullptr, nullptr, startup, started);
    CloseHandle(outWrite);
    if (!ran) {
        CloseHandle(outRead);
        return run;
    }
    CloseHandle(started.hThread);
    run.Process = reinterpret_cast<long long>(started.hProcess);
    run.Output = reinterpret_cast<long long>(outRead);
    return run;
}

std::string ReadFirstLine(RunningProgram &run, int timeoutMs)
{
    HANDLE pipe = reinterpret_cast<HANDLE>(run.Output);
    std::string got;
    for (int waited = 0; got.find('\n') == std::string::npos && waited < timeoutMs; waited += 10) {
        DWORD ready = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr))
            break;
        if (ready == 0) {
            Sleep(10);
            continue;
        }
        char buffer[64];
        DWORD got1 = 0;
        if (!ReadFile(pipe, buffer, ready < sizeof buffer ? ready : sizeof buffer, &got1, nullptr))
            break;
        got.append(buffer, got1);
    }
    return got;
}

bool EndProgram(RunningProgram &run)
{
    HANDLE process = reinterpret_cast<HANDLE>(run.Process);
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    return running;
}

bool OutputEndsWithin(RunningProgram &run, int timeoutMs)
{
    HANDLE pipe = reinterpret_cast<HANDLE>(run.Output);
    bool ended = false;
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        DWORD ready = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr)) {
            ended = GetLastError() == ERROR_BROKEN_PIPE;
            break;
        }
        Sleep(10);
    }
    CloseHandle(pipe);
    return ended;
}

void ProgramTest::SetUp()
{
    (void)BinaryOutput;
    char temporary[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof temporary, temporary);
    ASSERT_TRUE(length > 0 && length < sizeof temporary);
    // Process ids repeat from one run of wine to the next: a folder that a
    // test left behind is passed over.
    static int made = 0;
    std::string folder;
    for (;;) {
        folder = std::string(temporary, length) + "bbspg-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(++made);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            break;
        ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "cannot make " << folder;
    }
    folder_ = folder + "\\";
    program_ = LinkProgram("PG.EXE");
}

std::string ProgramTest::LinkProgram(std::string_view name) const
{
    std::string path = InFolder(name);
    EXPECT_TRUE(CopyFileA(WindowsPath(BBSPG_EXECUTABLE).c_str(), path.c_str(), FALSE))
        << "cannot copy the program as " << path << ": error " << GetLastError();
    return path;
}

std::string ProgramTest::WriteSparse(const std::string &name, std::int64_t offset, const std::string &tail) const
{
    std::string path = InFolder(name);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "cannot create " + path;
    // Without holes the write would fill the disk with zeros: not tried.
    // Under wine the file is one of the POSIX system, which keeps holes by
    // itself (what it takes on the disk is checked below).
    DWORD ignored = 0;
    bool underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    if (!DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr) && !underWine) {
        CloseHandle(file);
        DeleteFileA(path.c_str());
        return "the file system of " + path + " keeps no holes: the file would fill the disk";
    }
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD wrote = 0;
    bool written = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                   WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &wrote, nullptr) &&
                   wrote == tail.size();
    FILE_STANDARD_INFO facts = {};
    bool known = GetFileInformationByHandleEx(file, FileStandardInfo, &facts, sizeof facts);
    CloseHandle(file);
    if (!written)
        return "cannot write " + std::to_string(offset + static_cast<std::int64_t>(tail.size())) + " bytes of " +
               path;
    if (!known || facts.EndOfFile.QuadPart != offset + static_cast<std::int64_t>(tail.size()))
        return path + " does not have the size written";
    if (facts.AllocationSize.QuadPart > 16 * 1024 * 1024)
        return "the file system of " + path + " keeps no holes: the file would fill the disk";
    return "";
}

// The test program reads what to do from the file of its own name with
// ".how" behind it: the words to write, the status, the seconds to sleep,
// the variable, one a line, and the text.
std::string ProgramTest::WriteSubProgram(std::string_view name, const SubProgram &what) const
{
    std::string path = InFolder(name);
    if (!what.Executable) {
        Write(name, "not a program\r\n");
        return path;
    }
    EXPECT_TRUE(CopyFileA(WindowsPath(BBSPG_SUB_PROGRAM).c_str(), path.c_str(), FALSE))
        << "cannot copy the sub-program as " << path << ": error " << GetLastError();
    const char *words = what.Print == SubProgram::Words::Lines    ? "lines"
                        : what.Print == SubProgram::Words::Barred ? "barred"
                                                                  : "none";
    WriteFile(path + ".how", std::string(words) + "\n" + std::to_string(static_cast<unsigned>(what.Status)) +
                                 "\n" + std::to_string(what.SleepSeconds) + "\n" + what.Variable + "\n" +
                                 what.Text);
    return path;
}

int OpenWrittenFile(const std::string &path)
{
    return _open(path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT);
}

void CloseWrittenFile(int descriptor)
{
    _close(descriptor);
}
