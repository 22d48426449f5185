// The block-wide byte scans against a byte-by-byte search: every span length
// around the block sizes, at every alignment, with the wanted bytes at every
// place, twice (the first must be found), and bytes that differ from a wanted
// one by a bit, by the high bit or by a borrow into the next byte.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/ByteScan.h"

namespace {

const unsigned char *Plain(const unsigned char *from, const unsigned char *end, const std::vector<unsigned char> &wanted)
{
    for (; from < end; ++from)
        for (unsigned char c : wanted)
            if (*from == c)
                return from;
    return end;
}

const unsigned char *Scan(const unsigned char *from, const unsigned char *end, const std::vector<unsigned char> &wanted)
{
    switch (wanted.size()) {
    case 1:
        return FindByte(from, end, wanted[0]);
    case 2:
        return FindEitherByte(from, end, wanted[0], wanted[1]);
    default:
        return FindAnyOfThree(from, end, wanted[0], wanted[1], wanted[2]);
    }
}

TEST(ByteScanTest, FindsTheFirstWantedByteOfEverySpan)
{
    const std::vector<std::vector<unsigned char>> sets = {
        {13}, {26}, {0}, {0xFF}, {',', '&'}, {'&', ','}, {13, ',', '&'}, {0x80, 0x7F, 1}};
    // Near misses of 13, ',' and '&', and bytes whose difference from a wanted
    // one borrows across a byte in a word-wide test.
    const std::vector<unsigned char> fillers = {'a', 12, 14, 13 ^ 0x80, ',' ^ 1, '&' ^ 0x80, 0x01, 0x00, 0xFE};
    std::vector<unsigned char> memory(128);
    for (const auto &wanted : sets) {
        for (unsigned char filler : fillers) {
            bool fillerWanted = false;
            for (unsigned char c : wanted)
                fillerWanted = fillerWanted || c == filler;
            if (fillerWanted)
                continue;
            for (std::size_t offset = 0; offset < 17; ++offset) {
                for (std::size_t length = 0; length <= 100; ++length) {
                    for (std::size_t place = 0; place <= length; ++place) {
                        std::fill(memory.begin(), memory.end(), filler);
                        unsigned char *from = memory.data() + offset;
                        unsigned char *end = from + length;
                        // A wanted byte just outside the span must not be seen.
                        if (offset > 0)
                            from[-1] = wanted[0];
                        *end = wanted.back();
                        if (place < length)
                            from[place] = wanted[place % wanted.size()];
                        if (place + 3 < length)
                            from[place + 3] = wanted[0];
                        ASSERT_EQ(Scan(from, end, wanted), Plain(from, end, wanted))
                            << "offset " << offset << ", length " << length << ", place " << place
                            << ", filler " << int(filler) << ", first wanted " << int(wanted[0]);
                    }
                }
            }
        }
    }
}

}  // namespace
