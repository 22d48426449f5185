// The first of three bytes in a block of 16, with SSE2, inline for the
// relay's sweep (the build puts this folder on the include path on x86-64).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <emmintrin.h>

// The index of the first byte of the 16 at at that is a, b or c; 16 when
// none is. All 16 bytes must be readable.
inline int FirstOfThreeIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(a))),
                                 _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(b))),
                                              _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(c)))));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(found)) | 0x10000u;
    return __builtin_ctz(bits);
}
