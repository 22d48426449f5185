// Text255: a text of 0 to 255 bytes held in fixed storage, and the handful of
// operations (part, search, join, insert, delete) that the rest of the program
// uses instead of doing index arithmetic on raw buffers. Every operation
// takes the text first; positions are int and 1-based (Chars[0] is position
// 1).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

inline constexpr int TextCapacity = 255;

struct Text255 {
    uint8_t Length = 0;
    unsigned char Chars[TextCapacity];  // only the first Length are meaningful
};
static_assert(TextCapacity <= UINT8_MAX, "a text's length is held in one byte");

// A text holding the bytes of a C string or of a byte range, cut at 255.
Text255 TextOf(const char *chars);
Text255 TextOfBytes(const void *bytes, size_t count);

bool TextEquals(const Text255 &a, const Text255 &b);

// The character at a 1-based position, or 0 when the text does not reach it.
unsigned char TextChar(const Text255 &text, int position);

// Up to count characters from position start: a start below 1 counts as 1, a
// start beyond the end or a negative count gives the empty text.
Text255 TextPart(const Text255 &text, int start, int count);

// The position of the first occurrence of pattern in text at or behind
// position from; 0 when the pattern is empty, longer than the text or absent.
int TextSearchFrom(const Text255 &text, const Text255 &pattern, int from);
int TextSearch(const Text255 &text, const Text255 &pattern);

// Joins and inserts keep the first 255 characters of the result.
void TextAppend(Text255 &text, const Text255 &tail);
void TextAppendBytes(Text255 &text, const void *bytes, size_t count);
void TextAppendChar(Text255 &text, unsigned char c);
// Inserts value in front of the character at position (at the start when
// the position lies before the text, at the end when it lies behind it).
void TextInsert(Text255 &text, int position, const Text255 &value);

// Deletes count characters from position on; a count of 0 or less, or a
// position outside the text, changes nothing.
void TextDelete(Text255 &text, int position, int count);
