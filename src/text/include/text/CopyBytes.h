// Copying a run of bytes without a call and without touching a byte in front
// of it or behind it, for the short runs that a start copies (names, lines).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <string.h>

#include "Block16.h"

// In blocks of 16, the last of which ends with the run; a run shorter than
// 16 by memcpy (none when it is empty: from may then be null). The two runs
// must not overlap.
[[gnu::always_inline]] inline void CopyBytes(unsigned char *to, const unsigned char *from, size_t length)
{
    if (length < 16) {
        if (length > 0)
            memcpy(to, from, length);
        return;
    }
    for (size_t at = 0; at + 16 < length; at += 16)
        Copy16(to + at, from + at);
    Copy16(to + length - 16, from + length - 16);
}
