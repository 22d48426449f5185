// The name the program's files are formed from: its own path without the
// extension of its file name.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

NamePart BasePath()
{
    NamePart path = OwnPath();
    size_t nameStart = 0;
    size_t lastDot = 0;  // 0: none; a dot at the name's start is none
    for (size_t i = 0; i < path.Length; ++i) {
        if (IsFolderSeparator(path.Chars[i])) {
            nameStart = i + 1;
            lastDot = 0;
        } else if (path.Chars[i] == '.' && i > nameStart) {
            lastDot = i;
        }
    }
    return {path.Chars, lastDot == 0 ? path.Length : lastDot};
}
