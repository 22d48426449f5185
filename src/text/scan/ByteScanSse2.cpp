// The byte scans on x86-64, 16 bytes at a time with SSE2, which every x86-64
// processor has.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "FindInBlocks.h"

#include <emmintrin.h>
#include <stdint.h>

namespace {

constexpr long Block = 16;

template <int N>
__m128i Matches(__m128i bytes, const __m128i (&wanted)[N])
{
    __m128i found = _mm_cmpeq_epi8(bytes, wanted[0]);
    for (int i = 1; i < N; ++i)
        found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, wanted[i]));
    return found;
}

template <int N>
__m128i MatchesAt(const unsigned char *at, const __m128i (&wanted)[N])
{
    return Matches(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), wanted);
}

template <int N>
int MatchBits(const unsigned char *at, const __m128i (&wanted)[N])
{
    return _mm_movemask_epi8(MatchesAt(at, wanted));
}

// The first match in the four blocks at at, or null when they hold none.
template <int N>
const unsigned char *FindInFourBlocks(const unsigned char *at, const __m128i (&wanted)[N])
{
    __m128i m0 = MatchesAt(at, wanted);
    __m128i m1 = MatchesAt(at + Block, wanted);
    __m128i m2 = MatchesAt(at + 2 * Block, wanted);
    __m128i m3 = MatchesAt(at + 3 * Block, wanted);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) == 0)
        return nullptr;
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m0)) |
                    static_cast<unsigned>(_mm_movemask_epi8(m1)) << 16;
    if (bits != 0)
        return at + __builtin_ctz(bits);
    bits = static_cast<unsigned>(_mm_movemask_epi8(m2)) | static_cast<unsigned>(_mm_movemask_epi8(m3)) << 16;
    return at + 2 * Block + __builtin_ctz(bits);
}

}  // namespace

// Four blocks at a time, then whole blocks; the last part of the span is
// taken as the block that ends with it, whose front was looked at already
// and held no match.
template <int N>
const unsigned char *FindInBlocks(const unsigned char *from, const unsigned char *end,
                                  const unsigned char (&c)[N])
{
    __m128i wanted[N];
    for (int i = 0; i < N; ++i)
        wanted[i] = _mm_set1_epi8(static_cast<char>(c[i]));
    for (; end - from >= 4 * Block; from += 4 * Block) {
        const unsigned char *found = FindInFourBlocks(from, wanted);
        if (found != nullptr)
            return found;
    }
    for (; end - from >= Block; from += Block) {
        int bits = MatchBits(from, wanted);
        if (bits != 0)
            return from + __builtin_ctz(static_cast<unsigned>(bits));
    }
    if (from == end)
        return end;
    const unsigned char *last = end - Block;
    int bits = MatchBits(last, wanted);
    return bits == 0 ? end : last + __builtin_ctz(static_cast<unsigned>(bits));
}

template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[1]);
template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[2]);
template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[3]);
