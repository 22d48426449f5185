// The one seam between the program and the kernel: every open, read, write
// and exec goes through these routines. The program links the real
// ones; a test build links replacements that fail on request.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/types.h>

// Each returns what the system call of the same name returns and sets errno
// the same way.
int SysOpen(const char *path, int flags);
ssize_t SysRead(int descriptor, void *buffer, size_t count);
ssize_t SysPread(int descriptor, void *buffer, size_t count, off_t offset);
ssize_t SysWrite(int descriptor, const void *buffer, size_t count);
int SysExec(const char *path, char *const argv[], char *const environment[]);
