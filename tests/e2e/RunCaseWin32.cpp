// The end-to-end test helper on Windows (the tests run under wine): runs of
// the real program by CreateProcessA, as BPQ32 starts a PG (one command
// line, inherited handles, no standard input), case folders with copies of
// the program, and sub-programs that are copies of a small test program.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "RunCase.h"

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

// A path of the build (a POSIX path) as wine shows it: drive Z: is "/".
std::string WindowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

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
    std::string line = CommandLine(options.Argv0.empty() ? program : options.Argv0, arguments);
    std::string environment = EnvironmentBlock(options.Environment);
    PROCESS_INFORMATION started = {};
    BOOL ran = CreateProcessA(options.FoundByCommandLine ? nullptr : program.c_str(), line.data(), nullptr,
                              nullptr, TRUE, 0,
                              options.Environment.empty() ? nullptr : environment.data(),
                              options.WorkingFolder.empty() ? nullptr : options.WorkingFolder.c_str(), &startup,
                              &started);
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
    BOOL ran = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &started);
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
