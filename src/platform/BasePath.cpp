// The own path, and the name the program's files are formed from: the own
// path without the extension of its file name, found once.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"
#include "platform/CommandWords.h"

namespace {

const unsigned char NoPath[1] = {};
NamePart Own{NoPath, 0, false};
size_t BaseLength = 0;

// From the end back to the last folder separator: the file name's last dot
// is the first one met, and a dot at the name's start is none. Gives where
// the file name starts: 0 when the path holds no separator.
size_t FileNameStart(NamePart path, size_t &baseLength)
{
    size_t nameStart = path.Length;
    size_t lastDot = path.Length;
    while (nameStart > 0 && !IsFolderSeparator(path.Chars[nameStart - 1])) {
        --nameStart;
        if (path.Chars[nameStart] == '.' && lastDot == path.Length)
            lastDot = nameStart;
    }
    baseLength = lastDot > nameStart ? lastDot : path.Length;
    return nameStart;
}

}  // namespace

bool KeepOwnPath(const char *chars, size_t length)
{
    Own = {length > 0 ? reinterpret_cast<const unsigned char *>(chars) : NoPath, length, false};
    return FileNameStart(Own, BaseLength) > 0;
}

NamePart OwnPath()
{
    return Own;
}

NamePart BasePath()
{
    return {Own.Chars, BaseLength, false};
}
