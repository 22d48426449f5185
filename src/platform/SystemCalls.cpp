// The real system calls behind the seam of SystemCalls.h.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

// Hands each call straight to the system, leaving short results, EINTR and errno to the caller.
int SysOpen(const char *path, int flags)
{
    // No mode is passed, so flags must not hold O_CREAT.
    return open(path, flags);
}

ssize_t SysRead(int descriptor, void *buffer, size_t count)
{
    return read(descriptor, buffer, count);
}

ssize_t SysPread(int descriptor, void *buffer, size_t count, off_t offset)
{
    return pread(descriptor, buffer, count, offset);
}

ssize_t SysWrite(int descriptor, const void *buffer, size_t count)
{
    return write(descriptor, buffer, count);
}

int SysExec(const char *path, char *const argv[], char *const environment[])
{
    // Returns only on failure; success replaces the program.
    return execve(path, argv, environment);
}
