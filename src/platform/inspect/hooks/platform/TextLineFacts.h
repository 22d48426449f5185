// What bbspg-check needs to know of a line of a text file beyond its
// characters: how long it was before the cut at 255, and what ended it.
// Only the checker reads lines this way; the program reads them with
// ReadTextLine, which keeps no such facts.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>

#include "platform/TextFile.h"

enum class TextLineEnd {
    CarriageReturn,
    EndOfText,   // a Ctrl-Z, which ends the text
    EndOfFile,   // no character left: a last line without a line end, or none
};

struct TextLineFacts {
    size_t Length = 0;   // before the cut at 255
    TextLineEnd End = TextLineEnd::EndOfFile;
};

// Reads the next line into line exactly as ReadTextLine does, and its facts
// into facts. Can end the run as ReadTextLine.
void ReadTextLineWithFacts(TextFile &file, Text255 &line, TextLineFacts &facts);
