// Joining the parts of a file name.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/FileName.h"

#include <string.h>

#include "platform/Failure.h"
#include "text/ByteScan.h"

NamePart PartOf(const Text255 &text)
{
    return {text.Chars, text.Length};
}

NamePart PartOf(const char *chars)
{
    return {reinterpret_cast<const unsigned char *>(chars), strlen(chars)};
}

// The parts are copied first and then looked at as one span for a NUL.
void FormFileName(FileName &name, NamePart first, NamePart second)
{
    name.Length = 0;
    name.Chars[0] = '\0';
    name.Fault = NameFault::None;
    if (first.Length >= sizeof name.Chars || second.Length >= sizeof name.Chars - first.Length) {
        name.Fault = NameFault::TooLong;
        return;
    }
    if (first.Length > 0)
        memcpy(name.Chars, first.Chars, first.Length);
    if (second.Length > 0)
        memcpy(name.Chars + first.Length, second.Chars, second.Length);
    size_t length = first.Length + second.Length;
    const unsigned char *chars = reinterpret_cast<const unsigned char *>(name.Chars);
    if (FindByte(chars, chars + length, '\0') != chars + length) {
        name.Chars[0] = '\0';
        name.Fault = NameFault::NulByte;
        return;
    }
    name.Length = length;
    name.Chars[length] = '\0';
}

int FormSystemName(FileName &name, NamePart first, NamePart second)
{
    FormFileName(name, first, second);
    return NameFaultNumber(name.Fault);
}

int NameFaultNumber(NameFault fault)
{
    switch (fault) {
    case NameFault::None:
        return 0;
    case NameFault::NulByte:
        return ErrorFileNotFound;
    case NameFault::TooLong:
        return ErrorPathNotFound;
    }
    return ErrorFileNotFound;  // LCOV_EXCL_LINE every fault returns above; a name holds no other
}
