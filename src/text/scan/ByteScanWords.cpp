// The byte scans on processors without a vector unit that every one of them
// has (32-bit ARM: NEON is optional on ARMv7), a machine word at a time: a
// byte of the word that equals the one looked for becomes a zero byte, and
// the usual test finds the first zero byte of a little-endian word exactly.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/ByteScan.h"

#include <stdint.h>
#include <string.h>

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
    Word bytes;
    memcpy(&bytes, at, sizeof bytes);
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

// Whole words first; the last part of a span of a word or more is taken as
// the word that ends with it, whose front was looked at already and held no
// match; a shorter span byte by byte.
template <int N>
const unsigned char *Find(const unsigned char *from, const unsigned char *end, const unsigned char (&c)[N])
{
    if (end - from < Block) {
        for (; from < end; ++from)
            for (int i = 0; i < N; ++i)
                if (*from == c[i])
                    return from;
        return end;
    }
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

}  // namespace

const unsigned char *FindByte(const unsigned char *from, const unsigned char *end, unsigned char c)
{
    const unsigned char wanted[1] = {c};
    return Find(from, end, wanted);
}

const unsigned char *FindEitherByte(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b)
{
    const unsigned char wanted[2] = {a, b};
    return Find(from, end, wanted);
}

const unsigned char *FindAnyOfThree(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b, unsigned char c)
{
    const unsigned char wanted[3] = {a, b, c};
    return Find(from, end, wanted);
}
