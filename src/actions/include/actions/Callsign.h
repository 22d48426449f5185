// The caller's callsign as a lookup key.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

// The characters of argument in front of its first "-" (all of it when it
// has none), cut to six and upper-cased.
Text255 BaseCallsign(const Text255 &argument);
