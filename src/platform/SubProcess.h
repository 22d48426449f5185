// Running another program in this one's place and waiting for its end.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

// Starts the program file path with argv made of path and the words of
// commandText (split at its spaces), sharing this program's environment,
// folder and standard streams, and waits for its end. Pending output is
// written first. Returns 0 and sets exitStatus (the child's exit code, or
// 128 + N when signal N ended it), or returns the error number of a start
// that failed.
int RunProgramFile(const Text255 &path, const Text255 &commandText, int &exitStatus);
