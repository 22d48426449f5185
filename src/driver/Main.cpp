// Entry point of bbspg.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/Run.h"
#include "platform/Arguments.h"
#include "platform/Process.h"
#include "version/Version.h"

// Kept in the file though nothing reads it: the banner shows no version, so
// strings(1) is how a sysop tells which one is installed. Its name is
// known to the link, which keeps it where unused parts are dropped.
extern const char *const KeptVersionLine;
[[gnu::used]] const char *const KeptVersionLine = ProgramVersionLine;

int main(int argc, char **argv)
{
    SetUpProcess();
    TakeArguments(argc, argv);
    EndRun(RunDriver());
}
