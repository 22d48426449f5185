// Joining the parts of a file name.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/FileName.h"

#include <string.h>

#include "platform/Failure.h"
#include "text/ByteScan.h"
#include "text/CopyBytes.h"

NamePart PartOf(const Text255 &text)
{
    return {text.Chars, text.Length};
}

namespace {

bool HoldsNul(const NamePart &part, const char *copy)
{
    const unsigned char *chars = reinterpret_cast<const unsigned char *>(copy);
    return part.MayHoldNul && FindByte(chars, chars + part.Length, '\0') != chars + part.Length;
}

}  // namespace

// Each part that may hold a NUL is looked at for one in its copy.
void FormFileName(FileName &name, NamePart first, NamePart second)
{
    name.Length = 0;
    name.Chars[0] = '\0';
    name.Fault = NameFault::None;
    if (first.Length >= sizeof name.Chars || second.Length >= sizeof name.Chars - first.Length) {
        name.Fault = NameFault::TooLong;
        return;
    }
    unsigned char *chars = reinterpret_cast<unsigned char *>(name.Chars);
    CopyBytes(chars, first.Chars, first.Length);
    CopyBytes(chars + first.Length, second.Chars, second.Length);
    if (HoldsNul(first, name.Chars) || HoldsNul(second, name.Chars + first.Length)) {
        name.Chars[0] = '\0';
        name.Fault = NameFault::NulByte;
        return;
    }
    size_t length = first.Length + second.Length;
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
