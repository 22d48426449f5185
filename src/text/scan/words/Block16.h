// The bytes of a block of 16 that are one of three, and whether 64 bytes
// hold one, 64-bit words at a time, inline for the byte scans, the readers
// and the relay's sweep (the build puts this folder on the include path
// where no vector unit is sure to be there). Only this file knows how a
// mark stands for its byte.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdint.h>
#include <string.h>

// The 64-bit word of the 8 bytes at at, the first byte in the word's lowest:
// the tests here find the first byte from the low end, which in memory is
// the first on a little-endian processor and the last on a big-endian one
// (s390x), whose words are turned round.
inline uint64_t WordAt(const unsigned char *at)
{
    uint64_t w;
    memcpy(&w, at, sizeof w);
    if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
        return __builtin_bswap64(w);
    return w;
}

// One bit for each byte of the block, the lowest for its first byte.
using MarkBits = unsigned;

// The high bit of each byte of w that is zero, exactly (no borrow runs from
// one byte into the next).
inline uint64_t ZeroBytesOf64(uint64_t w)
{
    constexpr uint64_t Lows = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((w & Lows) + Lows) | w | Lows);
}

// Bit i set where byte i of w, counted from its lowest, is a, b or c.
inline MarkBits MarksOf64(uint64_t w, unsigned char a, unsigned char b, unsigned char c)
{
    constexpr uint64_t Ones = 0x0101010101010101u;
    uint64_t highs = ZeroBytesOf64(w ^ (Ones * a)) | ZeroBytesOf64(w ^ (Ones * b)) | ZeroBytesOf64(w ^ (Ones * c));
    // Bit 7 of each byte down to bit 0, then all eight gathered into the top byte.
    return static_cast<MarkBits>(((highs >> 7) * 0x0102040810204080u) >> 56);
}

// The bytes of the 16 at at that are a, b or c. All 16 must be readable.
inline MarkBits MarksIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    return MarksOf64(WordAt(at), a, b, c) | MarksOf64(WordAt(at + 8), a, b, c) << 8;
}

// Whether any of the 64 bytes at at is a, b or c. All 64 must be readable.
inline bool HoldsAnyIn64(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    constexpr uint64_t Ones = 0x0101010101010101u;
    uint64_t words[8];
    memcpy(words, at, sizeof words);
    uint64_t highs = 0;
    for (uint64_t w : words)
        highs |= ZeroBytesOf64(w ^ (Ones * a)) | ZeroBytesOf64(w ^ (Ones * b)) | ZeroBytesOf64(w ^ (Ones * c));
    return highs != 0;
}

// Whether any of the 64 bytes at at is c. All 64 must be readable.
inline bool HoldsByteIn64(const unsigned char *at, unsigned char c)
{
    return HoldsAnyIn64(at, c, c, c);
}

// The index of the first byte marked; bits must not be 0.
inline int FirstMark(MarkBits bits)
{
    return __builtin_ctz(bits);
}

inline MarkBits WithoutFirstMark(MarkBits bits)
{
    return bits & (bits - 1);
}

// Copies the 16 bytes at from to to.
inline void Copy16(unsigned char *to, const unsigned char *from)
{
    memcpy(to, from, 16);
}
