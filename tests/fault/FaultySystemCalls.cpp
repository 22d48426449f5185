// Test build only: the seam of SystemCalls.h, linked in place of the real
// one into bbspg_faulty, with one call made to fail on request.
//
// BBSPG_FAULT="N MODE [ERRNO]" counts every call through the seam from 1:
//   transient   call N fails, every later call works;
//   persistent  call N fails and so does every later call of the same kind
//               (open, read, pread, write or exec);
//   trace       nothing fails; every call is noted.
// Call N fails with ERRNO when given, else with the usual error of its kind.
// The program itself never writes to standard error, so the notes go there:
// "open PATH", "read PATH", "pread PATH", "write 1", "exec PATH" for the
// failed call, and in trace mode "N " in front and the result behind.
// No variable set: nothing fails, nothing is noted.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SystemCalls.h"
#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum Kind { Open, Read, Pread, Write, Exec, KindCount };

const char *const KindNames[KindCount] = {"open", "read", "pread", "write", "exec"};
const int UsualErrors[KindCount] = {EMFILE, EIO, EIO, ENOSPC, ENOENT};

struct Plan {
    bool Loaded = false;
    long Target = 0;  // 0: nothing fails
    bool Persistent = false;
    bool Trace = false;
    int Error = 0;    // 0: the usual error of the kind
};

Plan ThePlan;
long Calls = 0;
int FailingError[KindCount];  // persistent failures from call N on

constexpr int MostDescriptors = 64;
char Paths[MostDescriptors][256];

void LoadPlan()
{
    Plan &plan = ThePlan;
    if (plan.Loaded)
        return;
    plan.Loaded = true;
    const char *text = std::getenv("BBSPG_FAULT");
    if (text == nullptr)
        return;
    char mode[16] = "";
    int error = 0;
    if (std::sscanf(text, "%ld %15s %d", &plan.Target, mode, &error) < 2)
        return;
    plan.Persistent = std::strcmp(mode, "persistent") == 0;
    plan.Trace = std::strcmp(mode, "trace") == 0;
    plan.Error = error;
}

void Note(const char *text)
{
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

const char *PathOf(SystemHandle descriptor)
{
    if (descriptor < 0 || descriptor >= MostDescriptors)
        return "?";
    return Paths[descriptor];
}

// Counts the call; true when it is to fail, with errno set to the error.
bool Fails(Kind kind, const char *what)
{
    LoadPlan();
    const Plan &plan = ThePlan;
    ++Calls;
    if (plan.Trace)
        return false;
    if (Calls == plan.Target) {
        char note[400];
        std::snprintf(note, sizeof note, "%s %s\n", KindNames[kind], what);
        Note(note);
        errno = plan.Error != 0 ? plan.Error : UsualErrors[kind];
        if (plan.Persistent)
            FailingError[kind] = errno;
        return true;
    }
    if (FailingError[kind] != 0) {
        errno = FailingError[kind];
        return true;
    }
    return false;
}

void Trace(Kind kind, const char *what, long result)
{
    if (!ThePlan.Trace)
        return;
    char note[400];
    std::snprintf(note, sizeof note, "%ld %s %s %ld\n", Calls, KindNames[kind], what, result);
    Note(note);
}

}  // namespace

SystemHandle SysOpen(const char *path)
{
    if (Fails(Open, path))
        return -1;
    int descriptor = open(path, InputOpenFlags);
    if (descriptor >= 0 && descriptor < MostDescriptors)
        std::snprintf(Paths[descriptor], sizeof Paths[descriptor], "%s", path);
    Trace(Open, path, descriptor);
    return descriptor;
}

std::int64_t SysRead(SystemHandle descriptor, void *buffer, std::size_t count)
{
    if (Fails(Read, PathOf(descriptor)))
        return -1;
    ssize_t got = read(static_cast<int>(descriptor), buffer, count);
    Trace(Read, PathOf(descriptor), got);
    return got;
}

std::int64_t SysReadAt(SystemHandle descriptor, void *buffer, std::size_t count, std::int64_t offset)
{
    if (Fails(Pread, PathOf(descriptor)))
        return -1;
    ssize_t got = pread(static_cast<int>(descriptor), buffer, count, static_cast<off_t>(offset));
    Trace(Pread, PathOf(descriptor), got);
    return got;
}

std::int64_t SysWrite(SystemHandle descriptor, const void *buffer, std::size_t count)
{
    char what[24];
    std::snprintf(what, sizeof what, "%ld", static_cast<long>(descriptor));
    if (Fails(Write, what))
        return -1;
    ssize_t written = write(static_cast<int>(descriptor), buffer, count);
    Trace(Write, what, written);
    return written;
}

int SysExec(const char *path, char *const argv[], char *const environment[])
{
    if (Fails(Exec, path))
        return -1;
    // Noted before the call, which does not return when it works.
    Trace(Exec, path, 0);
    return execve(path, argv, environment);
}
