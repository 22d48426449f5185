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

// Where each part of the configuration came from, for bbspg-check: the line
// of each value and of each slot's exception line (0: not read), and the
// first word of each exception line as it stands, before the cut to six.
struct ConfigurationLines {
    int SystemDir = 0;
    int SubProgramDir = 0;
    int RunMode = 0;
    int EndOption = 0;
    int Slot[ExceptionCapacity] = {};
    Text255 CallWord[ExceptionCapacity];
    int Terminator = 0;
};

// Reads and checks the configuration file into settings, which must be
// empty. Every call reads the file by the same path, line by line; the two
// arguments change only what is kept. With lines (bbspg-check passes them)
// it notes where each part came from. With a caller (a base callsign; the
// program passes its caller's) only the slots whose Call is the caller get
// their fields, the others stay empty (and an empty slot matches no
// caller); without one (the checker) every slot gets them. The result, the
// values, the count of exception lines and every message are the same
// either way. FilledSlots names the slots that got their fields. Can end
// the run: a read that fails gives the runtime error report.
[[nodiscard]] ConfigurationResult LoadConfiguration(Settings &settings, ConfigurationLines *lines = nullptr,
                                      const Text255 *caller = nullptr);
