// The command line as the BBS passes it: arguments 1 to 9 are the words of
// the command line; the program's own path is kept whole beside them.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileName.h"
#include "text/Text255.h"

inline constexpr int KeptArguments = 9;

// Takes the command line apart into words at every character of code 32 or
// less, and finds the own path. On POSIX the words are those of argv[1..]
// (so values passed in one argv element or in several read the same) and
// the own path is argv[0] when it holds a "/"; on Windows both come from the
// system (the command tail behind the program's own name, and the module's
// file name), and argc and argv are not looked at. Called once at the start.
void TakeArguments(int argc, char **argv);

// The parts TakeArguments is made of, the same on every system, by which
// each system's part fills in what it found, and bbspg-check the arguments
// a run of the program would take.

// Forgets every argument taken so far.
void ClearArguments();

// Appends the words of text to the arguments: every character of code 32 or
// less separates words, runs of them count as one, nothing is quoted. Only
// the first KeptArguments words are kept, each cut at 255 characters; all
// are counted.
void SplitIntoArguments(const char *text);

// Takes the length bytes at chars as the own path (length 0: unknown) and
// finds the base path in it once. The bytes are not copied: they must stay
// as they are for the rest of the run. True when the path names a folder
// (holds a folder separator).
bool KeepOwnPath(const char *chars, size_t length);

// Argument n, 1 to 9; the empty text for a position with no word.
const Text255 &Argument(int n);

// How many words the command line holds (argument 0 not counted).
int ArgumentCount();

// The program's own path without the extension of its file name:
// /opt/bbs/pg/info stays as it is, /opt/bbs/pg/INFO.EXE gives
// /opt/bbs/pg/INFO, C:\BBS\PG\INFO.EXE gives C:\BBS\PG\INFO. Empty when
// the own path is not known (/proc missing, a path over FileNameCapacity):
// then the program has no files of its own.
NamePart BasePath();

// The program's own path as the system gave it, whole; empty when unknown.
NamePart OwnPath();

// Whether c separates the folders of a path ("/"; on Windows "\" too).
bool IsFolderSeparator(unsigned char c);
