// The one notion of a word used throughout the program: a run of characters
// other than the space (32). Tabs and every other byte are word characters.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "text/Text255.h"

// The first count characters of source, all of it when it is shorter.
Text255 LeftPart(std::uint8_t count, const Text255 &source);

// Letters a to z raised to A to Z; every other byte unchanged.
Text255 UpperCase(const Text255 &source);

// Position of word n of source, counting words from position start (a start
// inside a word counts the rest of that word); 0 when there is none.
std::uint8_t NthWordPos(std::uint8_t start, int n, const Text255 &source);

std::uint8_t WordPos(std::uint8_t n, const Text255 &source);
std::uint8_t WordCount(const Text255 &source);

// Words first to first + count - 1, with the spacing between them; when no
// word follows them, the trailing spaces of source come along.
Text255 ExtractWords(std::uint8_t first, std::uint8_t count, const Text255 &source);

// The word that begins at position start, as ExtractWords gives one word,
// and in next the position of the word behind it (0 when there is none), so
// that a caller can walk the words of a line in one scan.
Text255 WordAt(std::uint8_t start, const Text255 &source, std::uint8_t &next);
