// execve for bbspg-check: nothing is started. In a child of the check that
// runs the program's own code, the start the program asks for is judged by
// ForecastStart and the verdict sent to the check; a start that fails fails
// as execve would, so the program goes on exactly as it would; one that the
// system would carry out ends the child there, where the sub-program would
// have taken over.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cerrno>

#include "platform/StartForecast.h"
#include "platform/CaughtRun.h"
#include "platform/Process.h"
#include "platform/posix/PosixCalls.h"

int SysExec(const char *path, char *const[], char *const[])
{
    static StartForecast forecast;
    forecast = ForecastStart(path);
    SendReport(&forecast, sizeof forecast);
    if (forecast.Errno != 0) {
        errno = forecast.Errno;
        return -1;
    }
    EndProcess(0);
}
