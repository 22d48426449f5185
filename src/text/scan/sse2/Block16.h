// The bytes of a block of 16 that are one of three, and whether 64 bytes
// hold one, with SSE2, inline for the byte scans, the readers and the
// relay's sweep (the build puts this folder on the include path on x86-64).
// Only this file knows how a mark stands for its byte.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <emmintrin.h>

// One bit for each byte of the block, the lowest for its first byte.
using MarkBits = unsigned;

// The bytes of the block that are a, b or c, as bytes of all ones.
inline __m128i EqualsAny(__m128i bytes, unsigned char a, unsigned char b, unsigned char c)
{
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(a))),
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(b))),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(c)))));
}

inline __m128i EqualsAnyAt(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    return EqualsAny(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), a, b, c);
}

// The bytes of the 16 at at that are a, b or c. All 16 must be readable.
inline MarkBits MarksIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    return static_cast<MarkBits>(_mm_movemask_epi8(EqualsAnyAt(at, a, b, c)));
}

// Whether any of the 64 bytes at at is a, b or c. All 64 must be readable.
inline bool HoldsAnyIn64(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    __m128i found = _mm_or_si128(_mm_or_si128(EqualsAnyAt(at, a, b, c), EqualsAnyAt(at + 16, a, b, c)),
                                 _mm_or_si128(EqualsAnyAt(at + 32, a, b, c), EqualsAnyAt(at + 48, a, b, c)));
    return _mm_movemask_epi8(found) != 0;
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

// Copies the 16 bytes at from to to, as one load and one store.
inline void Copy16(unsigned char *to, const unsigned char *from)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_loadu_si128(reinterpret_cast<const __m128i *>(from)));
}
