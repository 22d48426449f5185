// The command line as the BBS passes it: argument 0 is the program's own
// path, 1 to 9 the words of the command line.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

inline constexpr int KeptArguments = 9;

// Splits argv[1..] into words at every character of code 32 or less (so
// values passed in one argv element or in several read the same) and finds
// the own path. Called once at the start.
void TakeArguments(int argc, char **argv);

// Argument n, 0 to 9; the empty text for a position with no word.
const Text255 &Argument(int n);

// How many words the command line holds (argument 0 not counted).
int ArgumentCount();
