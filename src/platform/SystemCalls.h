// The one seam between the program and the kernel: every open, read, write,
// spawn and wait goes through these routines. The program links the real
// ones; a test build links replacements that fail on request.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <spawn.h>
#include <sys/types.h>

// Each returns what the system call of the same name returns and sets errno
// the same way; SysSpawn returns the error number as posix_spawn does.
int SysOpen(const char *path, int flags);
ssize_t SysRead(int descriptor, void *buffer, size_t count);
ssize_t SysPread(int descriptor, void *buffer, size_t count, off_t offset);
ssize_t SysWrite(int descriptor, const void *buffer, size_t count);
int SysSpawn(pid_t *child, const char *path, const posix_spawnattr_t *attributes,
             char *const argv[], char *const environment[]);
pid_t SysWait(pid_t child, int *status);
