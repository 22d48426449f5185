// File names as the system takes them: the parts of a name joined into one
// C string at their full length, never cut into another name.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <string.h>

#include "text/Text255.h"

// The longest name with its closing NUL: Linux's PATH_MAX. Windows takes
// far shorter names and fails longer ones by itself.
inline constexpr size_t FileNameCapacity = 4096;

// Bytes that go into a file name: a text, a part of the own path, a fixed
// name. A text may hold a NUL byte; a C string and the own path cannot, and
// FormFileName does not look for one in them.
struct NamePart {
    const unsigned char *Chars = nullptr;
    size_t Length = 0;
    bool MayHoldNul = true;
};

NamePart PartOf(const Text255 &text);
// Inline where it is called, so that the length of a name written out in
// the program is known there.
[[gnu::always_inline]] inline NamePart PartOf(const char *chars)
{
    return {reinterpret_cast<const unsigned char *>(chars), strlen(chars), false};
}

// Why a name could not be formed.
enum class NameFault {
    None,
    NulByte,  // a part holds a NUL byte: no file has such a name
    TooLong,  // the name does not fit in FileNameCapacity
};

// The length and the fault come first and the characters are zero at the
// start, so that a name formed touches the memory of its first characters
// only.
struct FileName {
    size_t Length = 0;
    NameFault Fault = NameFault::None;
    char Chars[FileNameCapacity] = {};  // NUL-terminated when Fault is None
};

// Sets name to first directly followed by second.
void FormFileName(FileName &name, NamePart first, NamePart second);

// Forms name as FormFileName does, for a call of the system: 0, or the error
// number of a name that could not be formed (NameFaultNumber).
[[nodiscard]] int FormSystemName(FileName &name, NamePart first, NamePart second);

// The error number of a name that could not be formed, on every system: no
// file has a name with a NUL byte (file not found), and one too long for the
// system is a path it cannot take (path not found); 0 when it was formed.
[[nodiscard]] int NameFaultNumber(NameFault fault);
