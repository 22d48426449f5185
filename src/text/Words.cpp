// Word scanning and the small text conversions built on it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/Words.h"

#include <limits.h>

namespace {

constexpr unsigned char Space = ' ';

// The one word scan, on 0-based indexes. It has two states, between words
// and inside a word, each a loop of its own, and starts between words, so
// the first non-space character examined begins a word. Counts the words
// from index from on into counted and returns the index at which word n
// begins, or -1 when the text holds fewer.
int ScanWords(const Text255 &source, int from, int n, int &counted)
{
    int length = source.Length;
    const unsigned char *chars = source.Chars;
    counted = 0;
    for (int i = from; i < length;) {
        while (i < length && chars[i] == Space)
            ++i;
        if (i == length)
            return -1;
        if (++counted == n)
            return i;
        while (i < length && chars[i] != Space)
            ++i;
    }
    return -1;
}

// The words from position begin up to the word that begins at position next
// (0: none follows, and the run takes the rest of source with it), without
// the spaces in front of that word.
Text255 WordsUpTo(const Text255 &source, int begin, int next)
{
    int end = source.Length;
    if (next != 0) {
        end = next - 1;
        while (source.Chars[end - 1] == Space)  // stops at the word at begin
            --end;
    }
    return TextPart(source, begin, end - begin + 1);
}

// The position of word n counted from position start, which lies in the
// text; 0 when there is none.
int WordPosFrom(const Text255 &source, int start, int n)
{
    int counted = 0;
    return ScanWords(source, start - 1, n, counted) + 1;
}

}  // namespace

Text255 LeftPart(const Text255 &source, int count)
{
    return TextPart(source, 1, count);
}

Text255 UpperCase(const Text255 &source)
{
    Text255 result;
    result.Length = source.Length;
    for (int i = 0; i < source.Length; ++i)
        result.Chars[i] = UpperAscii(source.Chars[i]);
    return result;
}

int NthWordPos(const Text255 &source, int start, int n)
{
    if (start == 0)
        start = 1;
    if (source.Length == 0 || n <= 0 || start < 1 || start > source.Length)
        return 0;
    return WordPosFrom(source, start, n);
}

int WordPos(const Text255 &source, int n)
{
    return NthWordPos(source, 1, n);
}

int WordCount(const Text255 &source)
{
    int counted = 0;
    ScanWords(source, 0, INT_MAX, counted);
    return counted;
}

Text255 ExtractWords(const Text255 &source, int first, int count)
{
    int begin = WordPos(source, first);
    if (begin == 0 || count <= 0)
        return Text255{};
    return WordsUpTo(source, begin, WordPosFrom(source, begin, count + 1));
}

Text255 WordAt(const Text255 &source, int start, int &next)
{
    next = 0;
    if (start < 1 || start > source.Length)
        return Text255{};
    next = WordPosFrom(source, start, 2);
    return WordsUpTo(source, start, next);
}
