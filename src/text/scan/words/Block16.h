// The first of three bytes in a block of 16, two 64-bit words at a time,
// inline for the relay's sweep (the build puts this folder on the include
// path where no vector unit is sure to be there). A byte that equals the one
// looked for becomes a zero byte, and the usual test finds the first zero
// byte of a little-endian word exactly.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdint.h>
#include <string.h>

inline uint64_t ZeroBytesOf64(uint64_t w)
{
    return (w - 0x0101010101010101u) & ~w & 0x8080808080808080u;
}

inline uint64_t MatchesOf64(uint64_t w, unsigned char a, unsigned char b, unsigned char c)
{
    return ZeroBytesOf64(w ^ (0x0101010101010101u * a)) | ZeroBytesOf64(w ^ (0x0101010101010101u * b)) |
           ZeroBytesOf64(w ^ (0x0101010101010101u * c));
}

// The index of the first byte of the 16 at at that is a, b or c; 16 when
// none is. All 16 bytes must be readable.
inline int FirstOfThreeIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint64_t words[2];
    memcpy(words, at, sizeof words);
    uint64_t m = MatchesOf64(words[0], a, b, c);
    if (m != 0)
        return __builtin_ctzll(m) >> 3;
    m = MatchesOf64(words[1], a, b, c);
    return m == 0 ? 16 : 8 + (__builtin_ctzll(m) >> 3);
}
