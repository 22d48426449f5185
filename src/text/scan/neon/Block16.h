// The bytes of a block of 16 that are one of three, and whether 64 bytes
// hold one, with NEON, inline for the byte scans, the readers and the
// relay's sweep (the build puts this folder on the include path on arm64).
// Only this file knows how a mark stands for its byte.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <arm_neon.h>
#include <stdint.h>

// Four bits for each byte of the block, the lowest for its first byte; of
// each four only the highest is kept, so that each byte has one bit.
using MarkBits = uint64_t;

// The bytes of the block at at that are a, b or c, as bytes of all ones.
inline uint8x16_t EqualsAnyAt(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint8x16_t bytes = vld1q_u8(at);
    return vorrq_u8(vceqq_u8(bytes, vdupq_n_u8(a)), vorrq_u8(vceqq_u8(bytes, vdupq_n_u8(b)), vceqq_u8(bytes, vdupq_n_u8(c))));
}

// The bytes of the 16 at at that are a, b or c. All 16 must be readable.
inline MarkBits MarksIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint8x16_t found = EqualsAnyAt(at, a, b, c);
    uint64_t bits = vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(found), 4)), 0);
    return bits & 0x8888888888888888u;
}

// Whether any of the 64 bytes at at is a, b or c. All 64 must be readable.
inline bool HoldsAnyIn64(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint8x16_t found = vorrq_u8(vorrq_u8(EqualsAnyAt(at, a, b, c), EqualsAnyAt(at + 16, a, b, c)),
                                vorrq_u8(EqualsAnyAt(at + 32, a, b, c), EqualsAnyAt(at + 48, a, b, c)));
    return vmaxvq_u8(found) != 0;
}

// Whether any of the 64 bytes at at is c. All 64 must be readable.
inline bool HoldsByteIn64(const unsigned char *at, unsigned char c)
{
    return HoldsAnyIn64(at, c, c, c);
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
