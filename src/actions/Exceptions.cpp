// The exception check: the first slot whose Call is the caller's base
// callsign decides. Action 0 runs a sub-program, 1 writes a fixed line, 2 an
// expanded command line; any other value lets the run mode go on.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/Exceptions.h"

#include "actions/Callsign.h"
#include "actions/ExpandMacros.h"
#include "driver/ReportError.h"
#include "platform/Arguments.h"
#include "platform/Failure.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "platform/SubProcess.h"

void CheckExceptions(const Text255 &callsign)
{
    // An empty key names no caller, and an empty Call names none either:
    // neither may start SubProgramDir itself as a program.
    Text255 key = BaseCallsign(callsign);
    if (key.Length == 0)
        return;
    for (ExceptionEntry &entry : ExceptionTable) {
        if (entry.Call.Length == 0 || !TextEquals(entry.Call, key))
            continue;
        switch (entry.Action) {
        case 0:
            RunSubProgram(entry);
        case 1:
            WriteLine(entry.Text);
            EndRun(entry.EndOption == 0 ? 0 : 1);
        case 2:
            ExpandMacros(entry.Text);
            WriteLine(entry.Text);
            EndRun(entry.EndOption == 0 ? 3 : 2);
        default:
            return;
        }
    }
}

void RunSubProgram(const ExceptionEntry &entry)
{
    const Text255 *const arguments[SubProgramArguments] = {&Argument(1), &Argument(2), &Argument(3),
                                                           &Argument(4)};
    int err = StartProgramInPlace(SubProgramDir, entry.Text, arguments);
    if (err == ErrorFileNotFound)
        ReportError(MessageSubProgramNotFound);
    EndRun(0);
}
