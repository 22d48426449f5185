// The findings that hold for every text file the program reads: line ends
// of Linux, line feeds without their CR, lines cut at 255, a byte-order mark
// in front of the first line, a Ctrl-Z that hides the rest of the file.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "check/Report.h"
#include "platform/TextFile.h"

struct TextFacts {
    FileName Name;            // the file, as the program opens it
    FileKind Kind = FileKind::Configuration;
    int Lines = 0;            // lines read so far
    bool CarriageReturn = false;
    int LineFeedLine = 0;     // the first line that holds a line feed, or 0
    int LineFeedLines = 0;    // how many lines hold one
    bool EndedAtCtrlZ = false;  // the last line read ended at a Ctrl-Z
    Severity LineEndSeverity = Severity::Error;
};

// Opens the file as the program does and starts its facts; the error number
// of a failed open, or 0.
[[nodiscard]] int OpenTextFacts(TextFile &file, TextFacts &facts, FileKind kind, NamePart prefix, const char *fixedName);

// Reads the next line as the program does, noting its facts; false at the
// end of the text.
bool ReadFactLine(TextFile &file, TextFacts &facts, Text255 &line);

// Whether the lines read end in LF alone (line feeds, and no CR that ends a
// line), so that the program reads them all as one.
bool LinuxLineEndsOnly(const TextFacts &facts);

// Closes the file and gives the findings that need the whole file.
void FinishTextFacts(TextFile &file, TextFacts &facts);
