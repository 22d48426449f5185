// RunMode 2: the command file relayed to the BBS.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Writes each line of BasePath + ".CMD" with its macros filled in and ends
// the run with status 3, or 2 when EndOption is 1.
[[noreturn]] void RelayCommands();
