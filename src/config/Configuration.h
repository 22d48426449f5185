// The configuration file: BasePath + ".CFG".
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "config/Messages.h"
#include "config/Settings.h"

// What the reader found: no message (the settings are in place), or the
// configuration message the program gives instead, with the value it prints
// and the line of the file it comes from (0 when the file could not be
// opened).
struct ConfigurationResult {
    MessageCode Message = MessageNone;
    int Value = 0;
    int Line = 0;
};

// Reads and checks the configuration file into settings, which must be
// empty. Can end the run: a read that fails gives the runtime error report.
ConfigurationResult LoadConfiguration(Settings &settings);
