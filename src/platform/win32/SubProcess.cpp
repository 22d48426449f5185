// A sub-program on Windows: started by CreateProcessA (through the seam of
// StartCall.h, never for a batch file) inside a job that is
// ended with this program, so that a host that ends the program (BPQ32 does
// after 5 seconds) leaves nothing of the sub-program behind to hold the
// caller's pipe open; waited for, and its exit code ends the run.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SubProcess.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/Failure.h"
#include "platform/FileName.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "platform/win32/StartCall.h"
#include "platform/win32/SystemErrors.h"
#include "text/Words.h"

namespace {

FileName Path;
// The quoted path and four arguments, each quoted and escaped at worst.
char CommandLine[FileNameCapacity + 2 + SubProgramArguments * (3 + 2 * TextCapacity) + 1];
std::size_t CommandLength = 0;

void Append(char c)
{
    CommandLine[CommandLength++] = c;
    CommandLine[CommandLength] = '\0';
}

void AppendRepeated(char c, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Append(c);
}

// Appends word so that the started program's C runtime reads it back whole:
// as it is when it holds no quote (a word holds no space), else in quotes,
// with each quote and the backslashes in front of one escaped.
void AppendArgument(const Text255 &word)
{
    bool plain = word.Length > 0;
    for (std::size_t i = 0; i < word.Length; ++i)
        if (word.Chars[i] == '"')
            plain = false;
    Append(' ');
    if (plain) {
        for (std::size_t i = 0; i < word.Length; ++i)
            Append(static_cast<char>(word.Chars[i]));
        return;
    }
    Append('"');
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < word.Length; ++i) {
        char c = static_cast<char>(word.Chars[i]);
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        AppendRepeated('\\', c == '"' ? 2 * backslashes + 1 : backslashes);
        backslashes = 0;
        Append(c);
    }
    AppendRepeated('\\', 2 * backslashes);
    Append('"');
}

// A job that ends every process in it when its last handle is closed: this
// program holds that handle until it ends, however it ends.
HANDLE JobEndedWithThisProgram()
{
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

bool EndsWithCaseless(const char *name, std::size_t length, const char *suffix)
{
    std::size_t count = 0;
    while (suffix[count] != '\0')
        ++count;
    if (length < count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        char c = static_cast<char>(LowerAscii(static_cast<unsigned char>(name[length - count + i])));
        if (c != suffix[i])
            return false;
    }
    return true;
}

// How much of name names its file as the system resolves it: it drops the
// trailing spaces and dots of a name, and the default data stream
// ("::$DATA") is the file itself.
std::size_t ResolvedLength(const char *name, std::size_t length)
{
    static const char DefaultStream[] = "::$data";
    for (;;) {
        while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '.'))
            --length;
        if (!EndsWithCaseless(name, length, DefaultStream))
            return length;
        length -= sizeof DefaultStream - 1;
    }
}

}  // namespace

// A batch file is a script for the command interpreter, which CreateProcessA
// would start for it: the caller's words must never reach a shell. Decided
// on the name as the system resolves it, since "sub.bat " runs sub.bat.
bool IsBatchFileName(const char *path)
{
    std::size_t length = 0;
    while (path[length] != '\0')
        ++length;
    length = ResolvedLength(path, length);
    return EndsWithCaseless(path, length, ".bat") || EndsWithCaseless(path, length, ".cmd");
}

int StartProgramInPlace(const Text255 &folder, const Text255 &name,
                        const Text255 *const (&arguments)[SubProgramArguments])
{
    FileName &path = Path;
    if (int err = FormSystemName(path, PartOf(folder), PartOf(name)); err != 0)
        return err;

    // The path and the words go to the system as they are: the path is the
    // application name, so no search path and no extension is tried.
    CommandLength = 0;
    Append('"');
    for (std::size_t i = 0; i < path.Length; ++i)
        Append(path.Chars[i]);
    Append('"');
    for (const Text255 *word : arguments)
        AppendArgument(*word);

    FlushOutput();
    HANDLE job = JobEndedWithThisProgram();
    if (job == nullptr)
        return StartErrorNumber(GetLastError());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    // Suspended until it is in the job, so that nothing of it runs outside.
    if (!SysStartProcess(path.Chars, CommandLine, startup, started)) {
        int err = StartErrorNumber(GetLastError());
        CloseHandle(job);
        return err;
    }
    if (!AssignProcessToJobObject(job, started.hProcess)) {
        int err = StartErrorNumber(GetLastError());
        TerminateProcess(started.hProcess, 0);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        CloseHandle(job);
        return err;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    EndProcess(static_cast<int>(code & 0xFF));
}
