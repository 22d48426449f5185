// The callsign exceptions, checked before the run mode acts.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "config/Settings.h"
#include "text/Text255.h"

// Looks the caller (argument 1 as the BBS passed it) up in the exception
// table. Returns when no entry acts for the caller; otherwise the run ends
// here.
void CheckExceptions(const Text255 &callsign);

// Runs SubProgramDir + the entry's Text in this program's place and ends the
// run with its exit status.
[[noreturn]] void RunSubProgram(const ExceptionEntry &entry);
