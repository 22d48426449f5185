// The start and the end of the process, and the signals it sets.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <csignal>

// Sets the process up as the rest of the program expects it: a write to a
// closed pipe or beyond the file-size limit fails instead of killing the
// program.
void SetUpSignals();

// Sets every signal the program changed (and SIGCHLD, which a host may pass
// on ignored) back to its default and unblocks every signal, for a program
// that runs in this one's place; keeps the mask it found in blocked.
void HandSignalsBack(sigset_t &blocked);

// Undoes HandSignalsBack when the other program could not be started.
void TakeSignalsAgain(const sigset_t &blocked);

// Writes the pending output (a failure there gives the runtime error report)
// and ends the process with status.
[[noreturn]] void EndRun(int status);

// Ends the process at once, without writing anything.
[[noreturn]] void ExitProcess(int status);
