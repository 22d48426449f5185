// For the platform layers: how each system's part fills the arguments that
// TakeArguments takes.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Forgets every argument taken so far.
void ClearArguments();

// Appends the words of text to the arguments: every character of code 32 or
// less separates words, runs of them count as one, nothing is quoted. Only
// the first KeptArguments words are kept, each cut at 255 characters; all
// are counted.
void SplitIntoArguments(const char *text);
