// The byte scans on processors without a vector unit that every one of them
// has (32-bit ARM: NEON is optional on ARMv7; 32-bit x86: SSE2 is not in
// Debian's i386), a machine word at a time: a byte of the word that equals
// the one looked for becomes a zero byte, and the usual test finds the
// lowest zero byte of a word exactly, which WordAt makes the first in memory
// on either byte order.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "FindInBlocks.h"

#include <stdint.h>

#include "WordAt.h"

namespace {

using Word = uintptr_t;
constexpr long Block = sizeof(Word);
constexpr Word Ones = ~Word{0} / 0xFF;   // 0x0101...
constexpr Word Highs = Ones * 0x80;      // 0x8080...

// The high bit of each byte that is zero; the lowest one set is exact.
Word ZeroBytes(Word w)
{
    return (w - Ones) & ~w & Highs;
}

template <int N>
Word MatchBits(const unsigned char *at, const Word (&wanted)[N])
{
    Word bytes = WordAt<Word>(at);
    Word found = ZeroBytes(bytes ^ wanted[0]);
    for (int i = 1; i < N; ++i)
        found |= ZeroBytes(bytes ^ wanted[i]);
    return found;
}

int FirstByteOf(Word bits)
{
    if (sizeof(Word) == sizeof(unsigned long long))
        return __builtin_ctzll(static_cast<unsigned long long>(bits)) >> 3;
    return __builtin_ctz(static_cast<unsigned>(bits)) >> 3;
}

}  // namespace

// Whole words; the last part of the span is taken as the word that ends
// with it, whose front was looked at already and held no match.
template <int N>
const unsigned char *FindInBlocks(const unsigned char *from, const unsigned char *end,
                                  const unsigned char (&c)[N])
{
    Word wanted[N];
    for (int i = 0; i < N; ++i)
        wanted[i] = Ones * c[i];
    for (; end - from >= Block; from += Block) {
        Word bits = MatchBits(from, wanted);
        if (bits != 0)
            return from + FirstByteOf(bits);
    }
    if (from == end)
        return end;
    const unsigned char *last = end - Block;
    Word bits = MatchBits(last, wanted);
    return bits == 0 ? end : last + FirstByteOf(bits);
}

template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[1]);
template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[2]);
template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[3]);
