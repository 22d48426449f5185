// Another program run in this one's place.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

inline constexpr int SubProgramArguments = 4;

// Writes the pending output (a failure there ends the run with the runtime
// error report), then runs the program file folder + name (the
// name whole, no search path, no shell) with its path and the arguments,
// each whole, as its arguments, and this program's environment, folder and
// standard streams, so that it takes this program's place: its exit status
// is the run's, and whatever ends this program ends it too.
// On POSIX it replaces this process (execve), after the signals this program
// changed and the signal mask are set back to the defaults. On Windows it is
// started by CreateProcessA inside a job that ends with this program, waited
// for, and the low 8 bits of its exit code end the run.
// Returns only when the program cannot be started: the error number of the
// failure, with this process as it was.
[[nodiscard]] int StartProgramInPlace(const Text255 &folder, const Text255 &name,
                        const Text255 *const (&arguments)[SubProgramArguments]);
