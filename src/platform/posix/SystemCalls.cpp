// The real system calls behind the seam of SystemCalls.h, on POSIX.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/PosixCalls.h"

SystemHandle SysOpen(const char *path)
{
    // openat, not open: for O_CLOEXEC, musl's open makes a second system
    // call (an fcntl, for kernels older than 2.6.23) and openat does not.
    return openat(AT_FDCWD, path, InputOpenFlags);
}

int64_t SysRead(SystemHandle file, void *buffer, size_t count)
{
    return read(static_cast<int>(file), buffer, count);
}

int64_t SysReadAt(SystemHandle file, void *buffer, size_t count, int64_t offset)
{
    return pread(static_cast<int>(file), buffer, count, static_cast<off_t>(offset));
}

int64_t SysWrite(SystemHandle file, const void *buffer, size_t count)
{
    return write(static_cast<int>(file), buffer, count);
}
