// RunMode 2: the command file relayed to the BBS.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "actions/ExpandMacros.h"

// Writes each line of BasePath + ".CMD" with its macros filled with values.
// Can end the run: a command file that cannot be opened, a read or a write
// that fails give the runtime error report.
void RelayCommands(const MacroValues &values);
