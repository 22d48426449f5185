// Word scanning and the small text conversions built on it.
#include "text/Words.h"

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

// The scan has two states, between words and inside a word, and starts
// between words, so the first non-space character examined begins a word.
// Each state is a loop of its own.
std::uint8_t NthWordPos(std::uint8_t start, int n, const Text255 &source)
{
    if (start == 0)
        start = 1;
    int length = source.Length;
    if (length == 0 || n <= 0 || start > length)
        return 0;
    const unsigned char *chars = source.Chars;
    int counter = 0;
    for (int p = start - 1; p < length;) {
        while (p < length && chars[p] == Space)
            ++p;
        if (p == length)
            return 0;
        if (++counter == n)
            return static_cast<std::uint8_t>(p + 1);
        while (p < length && chars[p] != Space)
            ++p;
    }
    return 0;
}

std::uint8_t WordPos(std::uint8_t n, const Text255 &source)
{
    return NthWordPos(1, n, source);
}

std::uint8_t WordCount(const Text255 &source)
{
    int length = source.Length;
    const unsigned char *chars = source.Chars;
    int counter = 0;
    for (int p = 0; p < length;) {
        while (p < length && chars[p] == Space)
            ++p;
        if (p == length)
            break;
        ++counter;
        while (p < length && chars[p] != Space)
            ++p;
    }
    return static_cast<std::uint8_t>(counter);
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
