// The one notion of a word used throughout the program: a run of characters
// other than the space (32). Tabs and every other byte are word characters.
// Like the text operations, each routine takes the text first; positions
// are 1-based and 0 means none.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

// The first count characters of source, all of it when it is shorter.
Text255 LeftPart(const Text255 &source, int count);

// Letters a to z raised to A to Z; every other byte unchanged.
Text255 UpperCase(const Text255 &source);

// The same for one byte, and the other way: A to Z lowered to a to z.
inline unsigned char UpperAscii(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}
inline unsigned char LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Position of word n of source, counting words from position start (a start
// inside a word counts the rest of that word; a start of 0 counts from 1);
// 0 when there is none.
int NthWordPos(const Text255 &source, int start, int n);

int WordPos(const Text255 &source, int n);
int WordCount(const Text255 &source);

// Words first to first + count - 1, with the spacing between them; when no
// word follows them, the trailing spaces of source come along.
Text255 ExtractWords(const Text255 &source, int first, int count);

// The word that begins at position start, as ExtractWords gives one word,
// and in next the position of the word behind it (0 when there is none), so
// that a caller can walk the words of a line in one scan.
Text255 WordAt(const Text255 &source, int start, int &next);
