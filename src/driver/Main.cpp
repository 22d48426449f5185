// Entry point of bbspg.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/Run.h"
#include "platform/Arguments.h"
#include "platform/Process.h"

int main(int argc, char **argv)
{
    SetUpProcess();
    TakeArguments(argc, argv);
    EndRun(RunDriver());
}
