// File names as the kernel takes them: the parts of a name joined into one
// C string at their full length, never cut into another name.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <climits>
#include <cstddef>

#include "text/Text255.h"

// Bytes that go into a file name: a text, a part of the own path, a fixed
// name.
struct NamePart {
    const unsigned char *Chars = nullptr;
    std::size_t Length = 0;
};

NamePart PartOf(const Text255 &text);
NamePart PartOf(const char *chars);

struct FileName {
    char Chars[PATH_MAX];  // NUL-terminated when Error is 0
    std::size_t Length = 0;
    int Error = 0;         // 0, ENOENT (a part holds a NUL byte: no file has
                           // such a name) or ENAMETOOLONG (over PATH_MAX)
};

// Sets name to first directly followed by second.
void FormFileName(FileName &name, NamePart first, NamePart second);
