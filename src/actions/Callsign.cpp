// BaseCallsign: I7abc-1 gives I7ABC.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/Callsign.h"

#include "config/Settings.h"
#include "text/Words.h"

// A "-" behind the sixth character changes nothing of the key, so the look
// for it and the copy stop there together. Kept out of line: inlined where
// the driver calls it, it had the link compile the relay's sweep into code
// that ran 6 % more instructions on a long command file.
[[gnu::noinline]] Text255 BaseCallsign(const Text255 &argument)
{
    Text255 key;
    int reach = argument.Length < CallLength ? argument.Length : CallLength;
    int length = 0;
    for (; length < reach && argument.Chars[length] != '-'; ++length)
        key.Chars[length] = UpperAscii(argument.Chars[length]);
    key.Length = static_cast<uint8_t>(length);
    return key;
}
