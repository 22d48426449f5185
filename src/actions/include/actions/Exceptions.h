// The callsign exceptions, checked before the run mode acts.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "config/Settings.h"
#include "text/Text255.h"

enum class ExceptionAction {
    None,             // no slot acts: the run mode goes on
    StartSubProgram,  // Action 0
    WriteText,        // Action 1
    WriteCommand,     // Action 2
};

struct ExceptionOutcome {
    ExceptionAction Action = ExceptionAction::None;
    int Slot = 0;                          // 1 to 20, the slot that decided; 0 for none
    const ExceptionEntry *Entry = nullptr; // that slot
};

// Looks the caller up in the exception table by key, the BaseCallsign of
// argument 1: the slot (1 to 20) that decides, the first whose Call is the
// key; 0 when none does.
int FindExceptionSlot(const Settings &settings, const Text255 &key);

// What slot (1 to 20; 0 for none) decides for a caller it names: its
// Action's outcome.
ExceptionOutcome OutcomeOfSlot(const Settings &settings, int slot);

// Replaces the process by SubProgramDir + the entry's Text with arguments 1
// to 4; returns only when it cannot be started, with the error number.
[[nodiscard]] int StartSubProgram(const Settings &settings, const ExceptionEntry &entry);
