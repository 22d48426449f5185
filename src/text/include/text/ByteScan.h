// Finding bytes in a span of memory, a block of bytes at a time: the scans
// of the text reader, the relay and the macro expansion. Each routine looks
// at the bytes from up to end only, and returns the first that is one of
// those asked for, or end when there is none. The build chooses the file
// that does it for the processor (scan/).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

const unsigned char *FindByte(const unsigned char *from, const unsigned char *end, unsigned char c);
const unsigned char *FindEitherByte(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b);
const unsigned char *FindAnyOfThree(const unsigned char *from, const unsigned char *end, unsigned char a,
                                    unsigned char b, unsigned char c);
