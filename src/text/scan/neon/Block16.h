// The bytes of a block of 16, or of two, that are one of three, with NEON,
// inline for the readers and the relay's sweep (the build puts this folder
// on the include path on arm64).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <arm_neon.h>
#include <stdint.h>

// Four bits for each byte of the block, the lowest for its first byte; of
// each four only the highest is kept, so that each byte has one bit.
using MarkBits = uint64_t;

// All ones in each byte of the 16 at at that is a, b or c.
inline uint8x16_t FoundIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint8x16_t bytes = vld1q_u8(at);
    return vorrq_u8(vceqq_u8(bytes, vdupq_n_u8(a)),
                    vorrq_u8(vceqq_u8(bytes, vdupq_n_u8(b)), vceqq_u8(bytes, vdupq_n_u8(c))));
}

// The bytes of the 16 at at that are a, b or c. All 16 must be readable.
inline MarkBits MarksIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint8x16_t found = FoundIn16(at, a, b, c);
    uint64_t bits = vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(found), 4)), 0);
    return bits & 0x8888888888888888u;
}

// One bit for each byte of the 32 at at that is a, b or c, the lowest for
// the first byte: each byte's bit of its 8, then the sums of neighbours.
// All 32 must be readable.
inline uint32_t MarksIn32(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t sums =
        vpaddq_u8(vandq_u8(FoundIn16(at, a, b, c), weights), vandq_u8(FoundIn16(at + 16, a, b, c), weights));
    sums = vpaddq_u8(sums, sums);
    sums = vpaddq_u8(sums, sums);
    return vgetq_lane_u32(vreinterpretq_u32_u8(sums), 0);
}

// The index of the first byte marked; bits must not be 0.
inline int FirstMark(MarkBits bits)
{
    return __builtin_ctzll(bits) >> 2;
}

inline MarkBits WithoutFirstMark(MarkBits bits)
{
    return bits & (bits - 1);
}

// Copies the 16 bytes at from to to, as one load and one store.
inline void Copy16(unsigned char *to, const unsigned char *from)
{
    vst1q_u8(to, vld1q_u8(from));
}
