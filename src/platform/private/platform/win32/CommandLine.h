// The command line on Windows: where the program's own name ends in the line
// that the system hands over (GetCommandLineA).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileName.h"

// What follows the program's own name in line, given the program's own path
// (GetModuleFileNameA; empty when unknown). A name in quotes ends at its
// closing quote. An unquoted one ends where the line stops matching the own
// path, or the part of it from one of its folders on (a relative start):
// "/" and "\" alike, letters in any case, with or without ".exe", and only
// where a space, a tab or the end follows. BPQ32 writes the name unquoted,
// so under "C:\Program Files" it holds spaces that the system hands over as
// they are. Failing that, an unquoted name ends behind the shortest start
// of the line that resolves to the own path as the system resolves names
// (GetFullPathNameA: a doubled separator, "." and ".." name the same file),
// again with or without ".exe" and followed by a space, a tab or the end.
// A name that matches nowhere ends at the first space or tab, as the
// system's own parse ends it.
const char *CommandTail(const char *line, NamePart ownPath);
