// The byte scans of text/ByteScan.h: a short span byte by byte, a longer one
// a block at a time by the processor's own scan (FindInBlocks.h).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/ByteScan.h"

#include "FindInBlocks.h"

namespace {

template <int N>
const unsigned char *Find(const unsigned char *from, const unsigned char *end, const unsigned char (&wanted)[N])
{
    if (end - from >= ShortestBlockScan)
        return FindInBlocks(from, end, wanted);
    for (; from < end; ++from)
        for (int i = 0; i < N; ++i)
            if (*from == wanted[i])
                return from;
    return end;
}

}  // namespace

const unsigned char *FindByte(const unsigned char *from, const unsigned char *end, unsigned char c)
{
    const unsigned char wanted[1] = {c};
    return Find(from, end, wanted);
}

const unsigned char *FindEitherByte(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b)
{
    const unsigned char wanted[2] = {a, b};
    return Find(from, end, wanted);
}

const unsigned char *FindAnyOfThree(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b, unsigned char c)
{
    const unsigned char wanted[3] = {a, b, c};
    return Find(from, end, wanted);
}
