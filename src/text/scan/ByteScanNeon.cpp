// The byte scans on 64-bit ARM, 16 bytes at a time with NEON (Advanced
// SIMD), which every AArch64 processor has.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "FindInBlocks.h"

#include <arm_neon.h>
#include <stdint.h>

namespace {

constexpr long Block = 16;

template <int N>
uint8x16_t MatchesAt(const unsigned char *at, const uint8x16_t (&wanted)[N])
{
    uint8x16_t bytes = vld1q_u8(at);
    uint8x16_t found = vceqq_u8(bytes, wanted[0]);
    for (int i = 1; i < N; ++i)
        found = vorrq_u8(found, vceqq_u8(bytes, wanted[i]));
    return found;
}

// Four bits for each byte of the block, set where it matches.
uint64_t BitsOf(uint8x16_t found)
{
    uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(found), 4);
    return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
}

template <int N>
uint64_t MatchBits(const unsigned char *at, const uint8x16_t (&wanted)[N])
{
    return BitsOf(MatchesAt(at, wanted));
}

// The first match in the four blocks at at, or null when they hold none.
template <int N>
const unsigned char *FindInFourBlocks(const unsigned char *at, const uint8x16_t (&wanted)[N])
{
    uint8x16_t m[4] = {MatchesAt(at, wanted), MatchesAt(at + Block, wanted), MatchesAt(at + 2 * Block, wanted),
                       MatchesAt(at + 3 * Block, wanted)};
    if (vmaxvq_u8(vorrq_u8(vorrq_u8(m[0], m[1]), vorrq_u8(m[2], m[3]))) == 0)
        return nullptr;
    for (int i = 0;; ++i) {
        uint64_t bits = BitsOf(m[i]);
        if (bits != 0)
            return at + i * Block + (__builtin_ctzll(bits) >> 2);
    }
}

}  // namespace

// Four blocks at a time, then whole blocks; the last part of the span is
// taken as the block that ends with it, whose front was looked at already
// and held no match.
template <int N>
const unsigned char *FindInBlocks(const unsigned char *from, const unsigned char *end,
                                  const unsigned char (&c)[N])
{
    uint8x16_t wanted[N];
    for (int i = 0; i < N; ++i)
        wanted[i] = vdupq_n_u8(c[i]);
    for (; end - from >= 4 * Block; from += 4 * Block) {
        const unsigned char *found = FindInFourBlocks(from, wanted);
        if (found != nullptr)
            return found;
    }
    for (; end - from >= Block; from += Block) {
        uint64_t bits = MatchBits(from, wanted);
        if (bits != 0)
            return from + (__builtin_ctzll(bits) >> 2);
    }
    if (from == end)
        return end;
    const unsigned char *last = end - Block;
    uint64_t bits = MatchBits(last, wanted);
    return bits == 0 ? end : last + (__builtin_ctzll(bits) >> 2);
}

template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[1]);
template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[2]);
template const unsigned char *FindInBlocks(const unsigned char *, const unsigned char *, const unsigned char (&)[3]);
