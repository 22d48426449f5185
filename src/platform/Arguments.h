// The command line as the BBS passes it: arguments 1 to 9 are the words of
// the command line; the program's own path is kept whole beside them.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileName.h"
#include "text/Text255.h"

inline constexpr int KeptArguments = 9;

// Splits argv[1..] into words at every character of code 32 or less (so
// values passed in one argv element or in several read the same) and finds
// the own path. Called once at the start.
void TakeArguments(int argc, char **argv);

// Argument n, 1 to 9; the empty text for a position with no word.
const Text255 &Argument(int n);

// How many words the command line holds (argument 0 not counted).
int ArgumentCount();

// The program's own path without the extension of its file name:
// /opt/bbs/pg/info stays as it is, /opt/bbs/pg/INFO.EXE gives
// /opt/bbs/pg/INFO. Empty when the own path is not known (/proc missing, a
// path over PATH_MAX): then the program has no files of its own.
NamePart BasePath();
