// Another program run in this one's place.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

inline constexpr int SubProgramArguments = 4;

// Writes the pending output (a failure there ends the run with the runtime
// error report), then replaces this process by the program file
// folder + name (the name whole, no search path, no shell), with argv made
// of that path and the arguments, each whole, and this program's
// environment, folder and standard streams. The signals this program changed
// and the signal mask are set back to the defaults first. Returns only when
// the program cannot be started: the error number of the failure, with this
// process as it was.
int StartProgramInPlace(const Text255 &folder, const Text255 &name,
                        const Text255 *const (&arguments)[SubProgramArguments]);
