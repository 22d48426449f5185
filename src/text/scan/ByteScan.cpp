// The byte scans of text/ByteScan.h: a short span byte by byte, a longer one
// with the processor's blocks of 16 (Block16.h, chosen by the build): 64
// bytes at a time while they hold none of the bytes asked for, then a block
// at a time to the first that does.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/ByteScan.h"

#include "Block16.h"

namespace {

constexpr long Block = 16;
constexpr long FourBlocks = 4 * Block;

// The first byte from up to end that is a, b or c, or end when there is
// none. The last part of a span of a block or more is taken as the block
// that ends with it, whose front was looked at already and held no match.
[[gnu::always_inline]] inline const unsigned char *Find(const unsigned char *from, const unsigned char *end,
                                                        unsigned char a, unsigned char b, unsigned char c)
{
    if (end - from < Block) {
        for (; from < end; ++from)
            if (*from == a || *from == b || *from == c)
                return from;
        return end;
    }
    for (; end - from >= FourBlocks; from += FourBlocks)
        if (HoldsAnyIn64(from, a, b, c))
            break;
    for (; end - from >= Block; from += Block) {
        MarkBits bits = MarksIn16(from, a, b, c);
        if (bits != 0)
            return from + FirstMark(bits);
    }
    if (from == end)
        return end;
    const unsigned char *last = end - Block;
    MarkBits bits = MarksIn16(last, a, b, c);
    return bits == 0 ? end : last + FirstMark(bits);
}

}  // namespace

// One byte or two asked for as three, of which the compiler keeps the
// comparisons that differ.
const unsigned char *FindByte(const unsigned char *from, const unsigned char *end, unsigned char c)
{
    return Find(from, end, c, c, c);
}

const unsigned char *FindEitherByte(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b)
{
    return Find(from, end, a, b, b);
}

const unsigned char *FindAnyOfThree(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b, unsigned char c)
{
    return Find(from, end, a, b, c);
}
