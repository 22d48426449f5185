// The callsign exceptions, checked before the run mode acts.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "config/Settings.h"
#include "text/Text255.h"

// Looks the caller (argument 1 as the BBS passed it) up in the exception
// table. Returns when no entry acts for the caller; otherwise the run ends
// here.
void CheckExceptions(const Text255 &callsign);

// Runs SubProgramDir + the entry's Text in this program's place, with
// arguments 1 to 4: its exit status is then the run's. A program that cannot
// be started ends the run with status 0.
[[noreturn]] void RunSubProgram(const ExceptionEntry &entry);
