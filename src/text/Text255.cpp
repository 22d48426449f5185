// The fixed-size text type and its basic operations.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/Text255.h"

#include <string.h>

#include "text/ByteScan.h"

// Builds, compares, searches and edits texts of at most 255 bytes. Appending ends in
// TextAppendBytes, which cuts what does not fit, while TextInsert and TextDelete shift the bytes
// themselves. Length alone marks the end of a text: no terminator is stored, and bytes behind it
// are leftovers that must not be read.
Text255 TextOf(const char *chars)
{
    return TextOfBytes(chars, strlen(chars));
}

Text255 TextOfBytes(const void *bytes, size_t count)
{
    Text255 text;
    TextAppendBytes(text, bytes, count);
    return text;
}

// Byte by byte: the texts compared are callsigns of a few characters.
bool TextEquals(const Text255 &a, const Text255 &b)
{
    if (a.Length != b.Length)
        return false;
    for (int i = 0; i < a.Length; ++i)
        if (a.Chars[i] != b.Chars[i])
            return false;
    return true;
}

unsigned char TextChar(const Text255 &text, int position)
{
    if (position < 1 || position > text.Length)
        return 0;
    return text.Chars[position - 1];
}

Text255 TextPart(const Text255 &text, int start, int count)
{
    Text255 part;
    // Moving start up does not shorten count: start -1 with count 3 still gives the first three
    // characters.
    if (start < 1)
        start = 1;
    if (start > text.Length || count <= 0)
        return part;
    int available = text.Length - start + 1;
    if (count > available)
        count = available;
    TextAppendBytes(part, text.Chars + start - 1, static_cast<size_t>(count));
    return part;
}

int TextSearchFrom(const Text255 &text, const Text255 &pattern, int from)
{
    if (from < 1)
        from = 1;
    // The last position where pattern still fits, which keeps memcmp below inside the text. For
    // "AB" in "ABCAB" it is 4; a search from 2 skips to the second "A" and returns 4.
    int lastStart = text.Length - pattern.Length + 1;
    if (pattern.Length == 0 || from > lastStart)
        return 0;
    const unsigned char *end = text.Chars + lastStart;
    const unsigned char *at = text.Chars + (from - 1);
    while (at < end) {
        at = FindByte(at, end, pattern.Chars[0]);
        if (at == end)
            return 0;
        if (memcmp(at, pattern.Chars, pattern.Length) == 0)
            return static_cast<int>(at - text.Chars) + 1;
        ++at;
    }
    return 0;
}

int TextSearch(const Text255 &text, const Text255 &pattern)
{
    return TextSearchFrom(text, pattern, 1);
}

void TextAppend(Text255 &text, const Text255 &tail)
{
    TextAppendBytes(text, tail.Chars, tail.Length);
}

void TextAppendBytes(Text255 &text, const void *bytes, size_t count)
{
    size_t room = static_cast<size_t>(TextCapacity - text.Length);
    if (count > room)
        count = room;
    memcpy(text.Chars + text.Length, bytes, count);
    // Cannot wrap the 8-bit Length, since count was cut to the room left.
    text.Length = static_cast<uint8_t>(text.Length + count);
}

void TextAppendChar(Text255 &text, unsigned char c)
{
    TextAppendBytes(text, &c, 1);
}

void TextInsert(Text255 &text, int position, const Text255 &value)
{
    if (position < 1)
        position = 1;
    if (position > text.Length + 1)
        position = text.Length + 1;
    int front = position - 1;
    int kept = text.Length - front;   // characters behind the insertion point
    int inserted = value.Length;
    // The inserted text has first claim on the room, and the old tail loses what no longer fits.
    // Inserting 10 characters at position 101 of 250 gives front 100, inserted 10 and kept cut
    // from 150 to 145.
    if (front + inserted > TextCapacity)
        inserted = TextCapacity - front;
    if (front + inserted + kept > TextCapacity)
        kept = TextCapacity - front - inserted;
    // The tail must move before value is copied over its old place; memmove because the two ranges
    // can overlap.
    memmove(text.Chars + front + inserted, text.Chars + front, static_cast<size_t>(kept));
    memcpy(text.Chars + front, value.Chars, static_cast<size_t>(inserted));
    text.Length = static_cast<uint8_t>(front + inserted + kept);
}

void TextDelete(Text255 &text, int position, int count)
{
    if (count <= 0 || position < 1 || position > text.Length)
        return;
    int available = text.Length - position + 1;
    if (count > available)
        count = available;
    // Characters left behind the gap: deleting 5 at position 8 of 10 cuts count to 3 and leaves 0
    // to move.
    int behind = available - count;
    memmove(text.Chars + position - 1, text.Chars + position - 1 + count,
                 static_cast<size_t>(behind));
    text.Length = static_cast<uint8_t>(text.Length - count);
}
