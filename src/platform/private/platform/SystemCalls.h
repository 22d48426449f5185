// The one seam between the program and the system for its files and its
// output: every open, read and write goes through these routines. The
// program links the real ones of its platform layer; a test build links
// replacements that fail on request.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

// A file descriptor (POSIX) or a HANDLE (Win32) as a number; -1 is none.
using SystemHandle = intptr_t;
inline constexpr SystemHandle NoHandle = -1;

// Each does what the system's own call does (POSIX: open, read, pread,
// write; Win32: CreateFileA, ReadFile, ReadFile at an offset, WriteFile),
// returns -1 where it fails and leaves the failure where the system keeps
// it (errno; GetLastError). The reads and writes return the number of bytes
// done.
// Opens path for reading, as the layer's files are opened (POSIX:
// read-only, without blocking, no controlling terminal, closed on exec;
// Win32: read access, shared with readers and writers, existing files only).
[[nodiscard]] SystemHandle SysOpen(const char *path);
[[nodiscard]] int64_t SysRead(SystemHandle file, void *buffer, size_t count);
[[nodiscard]] int64_t SysReadAt(SystemHandle file, void *buffer, size_t count, int64_t offset);
[[nodiscard]] int64_t SysWrite(SystemHandle file, const void *buffer, size_t count);
