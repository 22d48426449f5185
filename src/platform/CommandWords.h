// For the platform layers: what TakeArguments fills, and what each layer
// tells about its own paths.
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

// The program's own path as the layer found it, whole; empty when unknown.
NamePart OwnPath();

// Whether c separates the folders of a path ("/"; on Windows "\" too).
bool IsFolderSeparator(unsigned char c);
