// The start and the end of the process.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Sets the process up as the rest of the program expects it: a write to a
// closed pipe or beyond the file-size limit fails instead of killing the
// program (POSIX), and no error box of the system waits for a user who is
// not there (Windows).
void SetUpProcess();

// Writes the pending output (a failure there gives the runtime error report)
// and ends the process with status.
[[noreturn]] void EndRun(int status);

// Ends the process at once with the low 8 bits of status, without writing
// anything.
[[noreturn]] void EndProcess(int status);
