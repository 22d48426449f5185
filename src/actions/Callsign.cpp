// BaseCallsign: I7abc-1 gives I7ABC.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/Callsign.h"

#include "config/Settings.h"
#include "text/Words.h"

Text255 BaseCallsign(const Text255 &argument)
{
    Text255 key;
    int length = 0;
    while (length < argument.Length && argument.Chars[length] != '-')
        ++length;
    if (length > CallLength)
        length = CallLength;
    for (int i = 0; i < length; ++i)
        key.Chars[i] = UpperAscii(argument.Chars[i]);
    key.Length = static_cast<uint8_t>(length);
    return key;
}
