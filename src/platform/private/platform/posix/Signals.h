// For the POSIX layer: the signals around a program started in this one's
// place.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <signal.h>

// Sets every signal the program changed (and SIGCHLD, which a host may pass
// on ignored) back to its default and unblocks every signal, for a program
// that runs in this one's place; keeps the mask it found in blocked.
void HandSignalsBack(sigset_t &blocked);

// Undoes HandSignalsBack when the other program could not be started.
void TakeSignalsAgain(const sigset_t &blocked);
