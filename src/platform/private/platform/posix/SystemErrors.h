// For the POSIX layer: the error numbers of the report for errno values.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The error number of a failed open (errno value err) of the file path.
[[nodiscard]] int OpenErrorNumber(int err, const char *path);
// The same for a program that could not be started.
[[nodiscard]] int SpawnErrorNumber(int err, const char *path);
