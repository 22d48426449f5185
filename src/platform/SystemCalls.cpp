// The real system calls behind the seam of SystemCalls.h.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SystemCalls.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

int SysOpen(const char *path, int flags)
{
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

int SysSpawn(pid_t *child, const char *path, const posix_spawnattr_t *attributes,
             char *const argv[], char *const environment[])
{
    return posix_spawn(child, path, nullptr, attributes, argv, environment);
}

pid_t SysWait(pid_t child, int *status)
{
    return waitpid(child, status, 0);
}
