// The start of a sub-program for bbspg-check on Windows: nothing is
// started. In a child of the check that runs the program's own code, the
// start the program asks for is judged by ForecastStart and the verdict
// sent to the check; a start that fails fails as CreateProcessA would, so
// the program goes on exactly as it would; one that the system would carry
// out ends the child there, where the sub-program would have taken over.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/StartForecast.h"
#include "platform/CaughtRun.h"
#include "platform/Process.h"
#include "platform/win32/StartCall.h"

bool SysStartProcess(const char *path, char *, STARTUPINFOA &, PROCESS_INFORMATION &)
{
    static StartForecast forecast;
    forecast = ForecastStart(path);
    SendReport(&forecast, sizeof forecast);
    if (forecast.Errno != 0) {
        SetLastError(static_cast<DWORD>(forecast.Errno));
        return false;
    }
    EndProcess(0);
}
