// What bbspg-check writes: plain lines on standard output, values shown so
// that every byte is visible, and the findings in the form compilers use,
// FILE:LINE: error|warning: text, counted for the exit status.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/FileName.h"
#include "text/Text255.h"

void Print(const char *text);
void PrintNumber(std::int64_t number);
void PrintPart(NamePart part);
void PrintName(const FileName &name);
// A text between double quotes, control bytes as \r, \n, \t or \xNN.
void PrintQuoted(const Text255 &text);
// Bytes as the caller would get them: \r and \n shown, and a line break of
// the report's own behind each \n.
void PrintVisible(const unsigned char *bytes, std::size_t count);
void EndLine();

enum class Severity { Warning, Error };

// Begins a finding about line (0: the file as a whole) of file; the text
// follows with Print..., and EndLine closes it.
void BeginFinding(const FileName &file, int line, Severity severity);
void BeginFinding(const char *file, int line, Severity severity);

int FindingCount(Severity severity);
