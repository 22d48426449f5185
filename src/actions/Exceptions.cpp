// The exception check: the first slot whose Call is the caller's base
// callsign decides. Action 0 runs a sub-program, 1 writes a fixed line, 2 an
// expanded command line; any other value lets the run mode go on.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/Exceptions.h"

#include "platform/Arguments.h"
#include "platform/SubProcess.h"

ExceptionOutcome OutcomeOfSlot(const Settings &settings, int slot)
{
    if (slot == 0)
        return {};
    const ExceptionEntry &entry = settings.ExceptionTable[slot - 1];
    switch (entry.Action) {
    case 0:
        return {ExceptionAction::StartSubProgram, slot, &entry};
    case 1:
        return {ExceptionAction::WriteText, slot, &entry};
    case 2:
        return {ExceptionAction::WriteCommand, slot, &entry};
    default:
        return {ExceptionAction::None, slot, &entry};
    }
}

int FindExceptionSlot(const Settings &settings, const Text255 &key)
{
    // Only the filled slots are looked at: a run that reads the table for
    // its caller alone fills only the caller's, and leaves the table's pages
    // untouched when there are none.
    if (settings.FilledSlots == 0)
        return 0;
    // An empty key names no caller, and an empty Call names none either:
    // neither may start SubProgramDir itself as a program.
    if (key.Length == 0)
        return 0;
    int slot = 1;
    for (SlotMask left = settings.FilledSlots; left != 0; left >>= 1, ++slot) {
        if ((left & 1) == 0)
            continue;
        const ExceptionEntry &entry = settings.ExceptionTable[slot - 1];
        if (entry.Call.Length == 0 || !TextEquals(entry.Call, key))
            continue;  // LCOV_EXCL_LINE the program's read fills only the slots whose Call is the caller's key
        return slot;
    }
    return 0;  // LCOV_EXCL_LINE a filled slot is the caller's, and its Action decides above
}

int StartSubProgram(const Settings &settings, const ExceptionEntry &entry)
{
    const Text255 *const arguments[SubProgramArguments] = {&Argument(1), &Argument(2), &Argument(3),
                                                           &Argument(4)};
    return StartProgramInPlace(settings.SubProgramDir, entry.Text, arguments);
}
