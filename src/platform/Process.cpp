// The end of a run.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Process.h"

#include "platform/Output.h"

void EndRun(int status)
{
    FlushOutput();
    EndProcess(status);
}
