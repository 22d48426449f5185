// BasePath, formed from argument 0 each time one of the files is opened.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/BasePath.h"

#include "platform/Arguments.h"

Text255 BasePath()
{
    const Text255 &ownPath = Argument(0);
    int nameStart = 1;
    int lastDot = 0;
    for (int p = 1; p <= ownPath.Length; ++p) {
        unsigned char c = TextChar(ownPath, p);
        if (c == '/') {
            nameStart = p + 1;
            lastDot = 0;
        } else if (c == '.' && p > nameStart) {
            lastDot = p;
        }
    }
    if (lastDot == 0)
        return ownPath;
    return TextPart(ownPath, 1, lastDot - 1);
}
