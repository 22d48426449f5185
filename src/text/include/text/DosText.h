// The rules of the DOS texts the program reads, in one place for the
// text-file reader and the relay's sweep: a carriage return ends a line and
// one line feed right behind it belongs to the line end; a lone line feed is
// an ordinary character; Ctrl-Z ends the text; a line is cut at 255
// characters.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>

#include "text/Text255.h"

inline constexpr unsigned char CarriageReturnByte = 13;
inline constexpr unsigned char LineFeedByte = 10;
// Ctrl-Z: the text of a file ends in front of the first one.
inline constexpr unsigned char EndOfTextByte = 26;

// A line keeps this many characters; the rest of it is skipped.
inline constexpr int LongestLine = TextCapacity;

// Whether behind, the byte right behind a carriage return, belongs to its
// line end.
inline bool BelongsToLineEnd(unsigned char behind)
{
    return behind == LineFeedByte;
}

// The bytes of the line end at the carriage return cr: it, and the byte
// behind it when that belongs to it. The byte behind cr must be readable.
inline size_t LineEndLength(const unsigned char *cr)
{
    return BelongsToLineEnd(cr[1]) ? 2 : 1;
}

// Whether a line begins at at, which lies behind lineStart, the start of a
// line: whether the bytes from lineStart up to at end with a line end.
inline bool BeginsLine(const unsigned char *lineStart, const unsigned char *at)
{
    return at[-1] == CarriageReturnByte ||
           (at - 2 >= lineStart && at[-2] == CarriageReturnByte && BelongsToLineEnd(at[-1]));
}

// The bound in front of which the carriage return of the line at line must
// lie for the line to be whole within the cut, when it must also lie in
// front of limit.
inline const unsigned char *UncutLineBound(const unsigned char *line, const unsigned char *limit)
{
    return limit - line > LongestLine + 1 ? line + LongestLine + 1 : limit;
}

// The limit in front of which a line's carriage return must lie for the
// line to be taken whole from bytes read up to readEnd whose text ends at
// textEnd (the first Ctrl-Z, or readEnd): the line then ends before the
// text does, and the byte behind its carriage return is read too. readEnd
// lies behind at least one byte read.
inline const unsigned char *WholeLinesLimit(const unsigned char *textEnd, const unsigned char *readEnd)
{
    const unsigned char *lastRead = readEnd - 1;
    return textEnd < lastRead ? textEnd : lastRead;
}
