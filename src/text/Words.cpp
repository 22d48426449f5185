// Word scanning and the small text conversions built on it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/Words.h"

#include <climits>

namespace {

constexpr unsigned char Space = ' ';

// The end of a run of words from begin when the next word begins at next
// (0: none follows, and the run takes the rest of source with it).
Text255 WordsUpTo(int begin, int next, const Text255 &source)
{
    int end = source.Length;
    if (next != 0) {
        end = next - 1;
        while (source.Chars[end - 1] == Space)
            --end;
    }
    return TextPart(source, begin, end - begin + 1);
}

// The one word scan. It has two states, between words and inside a word,
// each a loop of its own, and starts between words, so the first non-space
// character examined begins a word. Counts the words from index from on
// into counted and returns the 1-based position of word n, or 0 when the
// text holds fewer.
int ScanWords(int from, int n, const Text255 &source, int &counted)
{
    int length = source.Length;
    const unsigned char *chars = source.Chars;
    counted = 0;
    for (int p = from; p < length;) {
        while (p < length && chars[p] == Space)
            ++p;
        if (p == length)
            return 0;
        if (++counted == n)
            return p + 1;
        while (p < length && chars[p] != Space)
            ++p;
    }
    return 0;
}

}  // namespace

Text255 LeftPart(std::uint8_t count, const Text255 &source)
{
    return TextPart(source, 1, count);
}

Text255 UpperCase(const Text255 &source)
{
    Text255 result;
    result.Length = source.Length;
    for (int i = 0; i < source.Length; ++i) {
        unsigned char c = source.Chars[i];
        result.Chars[i] = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
    }
    return result;
}

std::uint8_t NthWordPos(std::uint8_t start, int n, const Text255 &source)
{
    if (start == 0)
        start = 1;
    if (source.Length == 0 || n <= 0 || start > source.Length)
        return 0;
    int counted = 0;
    return static_cast<std::uint8_t>(ScanWords(start - 1, n, source, counted));
}

std::uint8_t WordPos(std::uint8_t n, const Text255 &source)
{
    return NthWordPos(1, n, source);
}

std::uint8_t WordCount(const Text255 &source)
{
    int counted = 0;
    ScanWords(0, INT_MAX, source, counted);
    return static_cast<std::uint8_t>(counted);
}

Text255 ExtractWords(std::uint8_t first, std::uint8_t count, const Text255 &source)
{
    Text255 empty;
    if (source.Length == 0)
        return empty;
    int begin = WordPos(first, source);
    if (begin == 0 || count == 0)
        return empty;
    int next = NthWordPos(static_cast<std::uint8_t>(begin), count + 1, source);
    return WordsUpTo(begin, next, source);
}

Text255 WordAt(std::uint8_t start, const Text255 &source, std::uint8_t &next)
{
    next = 0;
    if (start == 0 || start > source.Length)
        return Text255{};
    next = NthWordPos(start, 2, source);
    return WordsUpTo(start, next, source);
}
