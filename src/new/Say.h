// bbspg-new's own lines: plain text on standard output, and its complaints
// on standard error, each line ended as the system's text files end theirs.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

// Each LF of the text ends a line as the system's text files end theirs.
void Say(const char *text);
void SayOnStandardError(const char *text);
void SayNumber(unsigned long number);
// Bytes of a file as they stand, every byte that is not printable ASCII
// shown as \xNN, CR as \r and the backslash as \\.
void SayShown(const char *bytes, std::size_t count);
// A word for the shell, quoted where it needs it.
void SayShellWord(const char *word);

// One line on standard error: "bbspg-new: " and the parts given.
void Complain(const char *first, const char *second = nullptr, const char *third = nullptr,
              const char *fourth = nullptr);
