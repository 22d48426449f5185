// Process start-up and exit on Windows.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Process.h"

#include <windows.h>

void SetUpProcess()
{
    // A missing disk or a crash must not open a message box that waits for
    // a user: the host would wait for the program until it ends it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void EndProcess(int status)
{
    ExitProcess(static_cast<UINT>(status & 0xFF));
}
