// For the Win32 layer: the error numbers of the report for the system's
// error codes.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The error number of a failed open, from the code of GetLastError: 2, 3
// and 4 as they are, and what cannot be told apart from them as on POSIX
// (a name the system cannot take is a path not found), every other failure
// access denied.
[[nodiscard]] int OpenErrorNumber(unsigned long code);
// The same for a program that could not be started.
[[nodiscard]] int StartErrorNumber(unsigned long code);
