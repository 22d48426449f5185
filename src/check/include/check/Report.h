// What bbspg-check writes: plain lines on standard output, values shown so
// that every byte is visible and none can drive the terminal, and the
// findings in the form compilers use, FILE:LINE: error|warning: text,
// counted for the exit status, and notes of the same form, not counted.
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
// A part of a file's name, shown as PrintName shows names.
void PrintNamePart(NamePart part);
// A name as one word for the shell, quoted where it needs it.
void PrintShellWord(const FileName &name);
// A text between double quotes.
void PrintQuoted(const Text255 &text);
// Bytes as the caller would get them, with a line break of the report's own
// behind each \n.
void PrintVisible(const unsigned char *bytes, std::size_t count);
void EndLine();
// From now on everything printed goes to standard error, unbuffered: for the
// check's own last words.
void PrintOnStandardError();
// Every Print... shows a byte of a file or an argument as it is only when it
// is printable ASCII or part of printable UTF-8 (no control character, C1
// included, no invisible formatting); any other byte is written as \xNN,
// and CR, LF, tab and the backslash as \r, \n, \t and \\ (a name on
// Windows keeps its backslashes, which separate its folders).

enum class Severity { Warning, Error };

// Findings that one file can give on many of its lines: only the first few
// of each kind are shown, and ShowHiddenFindings counts the rest.
enum class Repeats {
    Once,              // given at most once a file or a slot: all shown
    LongLine,
    HostMacro,
    HeaderSelects,     // a header or a selector that selects nothing
    SectionNeverShown,
};

// Begins a finding about line (0: the file as a whole) of file; the text
// follows with Print..., and EndLine closes it.
void BeginFinding(const FileName &file, int line, Severity severity, Repeats kind = Repeats::Once);
// Begins a note, FILE:LINE: note: text, in the same way: what a host does
// with every setup, which nothing in the setup can change. It is no
// finding and is not counted.
void BeginNote(const FileName &file, int line);

// One line for each kind of finding of which some were not shown.
void ShowHiddenFindings();

int FindingCount(Severity severity);
