// For the platform layers: how each system's part fills the arguments and
// the own path that TakeArguments takes, and the buffer its opens form
// file names in.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>

#include "platform/FileName.h"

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

// The buffer in which a file name is formed for an open. It lies right
// behind the arguments, whose first bytes a run writes as well.
FileName &OpenNameBuffer();
