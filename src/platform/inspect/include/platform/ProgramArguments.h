// The arguments of the program as the BBS would start it, for the check's
// runs of the program's own code.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Takes the arguments of the program started by the BBS under the name
// program, with argv[1..] the caller's words (argv[0] is a slot that may be
// overwritten): on POSIX the program's argv, program taken as ./program when
// it holds no "/"; on Windows the own path the system would give the program
// (its full path, ".exe" added to a name without an extension) and the
// command tail of the words joined by spaces. False when the name is too long.
bool TakeProgramArguments(const char *program, int argc, char **argv);
