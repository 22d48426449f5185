// The real start of a sub-program behind the seam of StartCall.h, for the
// program; the check links a forecast in its place (ForecastExec.cpp).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/win32/StartCall.h"

bool SysStartProcess(const char *path, char *commandLine, STARTUPINFOA &startup, PROCESS_INFORMATION &started)
{
    // The command interpreter would see the caller's words.
    if (IsBatchFileName(path)) {
        if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
            SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    return CreateProcessA(path, commandLine, nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_DEFAULT_ERROR_MODE,
                          nullptr, nullptr, &startup, &started) != 0;
}
