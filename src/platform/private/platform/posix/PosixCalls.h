// For the POSIX layer: the part of the seam of SystemCalls.h that only POSIX
// has, and how every input file is opened.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <fcntl.h>

// Read-only; a FIFO or a device must not block the open, none may become the
// controlling terminal, and no program started later inherits the file.
inline constexpr int InputOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Returns what execve returns and sets errno the same way.
int SysExec(const char *path, char *const argv[], char *const environment[]);
