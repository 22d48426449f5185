// The start and the end of the process.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Sets the process up as the rest of the program expects it: a write to a
// closed pipe or beyond the file-size limit fails instead of killing the
// program.
void StartProcess();

// Sets what signal signalNumber does to the process (SIG_IGN, SIG_DFL).
void SetDisposition(int signalNumber, void (*handler)(int));

// Writes the pending output (a failure there gives the runtime error report)
// and ends the process with status.
[[noreturn]] void EndRun(int status);

// Ends the process at once, without writing anything.
[[noreturn]] void ExitProcess(int status);
