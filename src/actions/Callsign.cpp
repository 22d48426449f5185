// BaseCallsign: I7abc-1 gives I7ABC.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/Callsign.h"

#include "config/Settings.h"
#include "text/Words.h"

Text255 BaseCallsign(const Text255 &argument)
{
    int dash = TextSearch(argument, TextOf("-"));
    Text255 call = dash == 0 ? argument : LeftPart(argument, dash - 1);
    return UpperCase(LeftPart(call, CallLength));
}
