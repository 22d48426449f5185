// The real execve behind the seam of PosixCalls.h, for the program; the
// check links a forecast in its place (ForecastExec.cpp).
// SPDX-License-Identifier: GPL-2.0-or-later
#include <unistd.h>

#include "platform/posix/PosixCalls.h"

int SysExec(const char *path, char *const argv[], char *const environment[])
{
    return execve(path, argv, environment);
}
