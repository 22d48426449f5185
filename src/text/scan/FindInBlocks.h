// The one routine that each processor's scan file gives (ByteScanSse2,
// ByteScanNeon, ByteScanWords): the block-wise part of the byte scans, for
// the three routines of text/ByteScan.h, which ByteScan.cpp makes of it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Spans shorter than this are looked at byte by byte.
inline constexpr long ShortestBlockScan = 16;

// The first byte from up to end that is one of the N bytes of wanted, or end
// when there is none; the span holds at least ShortestBlockScan bytes.
template <int N>
const unsigned char *FindInBlocks(const unsigned char *from, const unsigned char *end,
                                  const unsigned char (&wanted)[N]);
