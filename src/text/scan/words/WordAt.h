// The machine word of the bytes at a place, the first byte in the word's
// lowest, for the word-wide scans: their tests find the first byte from the
// low end, which in memory is the first on a little-endian processor and
// the last on a big-endian one (s390x), whose words are turned round.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdint.h>
#include <string.h>

template <typename Word>
inline Word WordAt(const unsigned char *at)
{
    static_assert(sizeof(Word) == 8 || sizeof(Word) == 4);
    Word w;
    memcpy(&w, at, sizeof w);
    if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) {
        if constexpr (sizeof(Word) == 8)
            return __builtin_bswap64(w);
        else
            return __builtin_bswap32(w);
    }
    return w;
}
