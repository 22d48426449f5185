// The mapping of the system's error codes to the error numbers of the
// report. The codes below 6 are those of DOS and keep their meaning.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/win32/SystemErrors.h"

#include <windows.h>

#include "platform/Failure.h"

int OpenErrorNumber(unsigned long code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return ErrorFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return ErrorPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
        return ErrorTooManyOpenFiles;
    default:
        return ErrorAccessDenied;
    }
}

int StartErrorNumber(unsigned long code)
{
    switch (code) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ErrorNotEnoughMemory;
    case ERROR_BAD_FORMAT:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return ErrorBadProgramFormat;
    default:
        return OpenErrorNumber(code);
    }
}
