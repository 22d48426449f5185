// The first of three bytes in a block of 16, with NEON, inline for the
// relay's sweep (the build puts this folder on the include path on arm64).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <arm_neon.h>
#include <stdint.h>

// The index of the first byte of the 16 at at that is a, b or c; 16 when
// none is. All 16 bytes must be readable.
inline int FirstOfThreeIn16(const unsigned char *at, unsigned char a, unsigned char b, unsigned char c)
{
    uint8x16_t bytes = vld1q_u8(at);
    uint8x16_t found =
        vorrq_u8(vceqq_u8(bytes, vdupq_n_u8(a)), vorrq_u8(vceqq_u8(bytes, vdupq_n_u8(b)), vceqq_u8(bytes, vdupq_n_u8(c))));
    uint64_t bits = vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(found), 4)), 0);
    return bits == 0 ? 16 : __builtin_ctzll(bits) >> 2;
}
