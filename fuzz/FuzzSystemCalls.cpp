// The seam of SystemCalls.h for the fuzz targets: files are opened and read
// for real (and every descriptor opened is remembered, so that a target can
// close what a run left open), standard output is caught in memory, and no
// program is ever started. The program's exit (_exit, wrapped at link time)
// jumps back into the target.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "FuzzSupport.h"

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Arguments.h"
#include "platform/SystemCalls.h"
#include "platform/posix/PosixCalls.h"

std::string FuzzOutput;
std::jmp_buf FuzzExit;
int FuzzExitStatus = 0;
std::size_t FuzzReadLimit = 0;

namespace {

std::vector<int> Opened;

}  // namespace

extern "C" [[noreturn]] void __wrap__exit(int status)
{
    FuzzExitStatus = status;
    std::longjmp(FuzzExit, 1);
}

void CloseWhatTheRunOpened()
{
    for (int descriptor : Opened)
        close(descriptor);
    Opened.clear();
}

void StartAsFuzzProgram()
{
    static bool started = [] {
        static std::string ownPath = FuzzFolder() + "F";
        static char *argv[] = {ownPath.data(), nullptr};
        TakeArguments(1, argv);
        return true;
    }();
    (void)started;
}

MacroValues ValuesOfArguments()
{
    const Text255 *texts[MacroCount];
    for (int k = 0; k < MacroCount; ++k)
        texts[k] = &Argument(5 + k);
    return TakeMacroValues(texts);
}

std::string FuzzFolder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/bbspg-fuzz-XXXXXX";
        if (access("/dev/shm", W_OK) == 0)
            std::snprintf(pattern, sizeof pattern, "/dev/shm/bbspg-XXXXXX");
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        return std::string(pattern) + "/";
    }();
    return folder;
}

void PutFile(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    std::string path = FuzzFolder() + name;
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        ssize_t written = write(descriptor, data + done, size - done);
        if (written <= 0)
            std::abort();
        done += static_cast<std::size_t>(written);
    }
    close(descriptor);
}

SystemHandle SysOpen(const char *path)
{
    int descriptor = open(path, InputOpenFlags);
    if (descriptor >= 0)
        Opened.push_back(descriptor);
    return descriptor;
}

std::int64_t SysRead(SystemHandle descriptor, void *buffer, std::size_t count)
{
    if (FuzzReadLimit != 0 && count > FuzzReadLimit)
        count = FuzzReadLimit;
    return read(static_cast<int>(descriptor), buffer, count);
}

std::int64_t SysReadAt(SystemHandle descriptor, void *buffer, std::size_t count, std::int64_t offset)
{
    return pread(static_cast<int>(descriptor), buffer, count, static_cast<off_t>(offset));
}

std::int64_t SysWrite(SystemHandle descriptor, const void *buffer, std::size_t count)
{
    if (descriptor != STDOUT_FILENO) {
        errno = EBADF;
        return -1;
    }
    FuzzOutput.append(static_cast<const char *>(buffer), count);
    return static_cast<std::int64_t>(count);
}

int SysExec(const char *, char *const[], char *const[])
{
    errno = ENOENT;
    return -1;
}
