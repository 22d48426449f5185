// Conversion of texts to the C strings that the kernel takes as file names.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/FileName.h"

#include <cstring>

bool ToFileName(const Text255 &name, char (&out)[FileNameSize])
{
    if (std::memchr(name.Chars, '\0', name.Length) != nullptr)
        return false;
    std::memcpy(out, name.Chars, name.Length);
    out[name.Length] = '\0';
    return true;
}
