// For the Win32 layer: the start of a sub-program as a call of its own
// (ExecCall.cpp), which bbspg-check replaces by a forecast of what the
// system would do (ForecastExec.cpp).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <windows.h>

// Whether path names a batch file (.bat, .cmd), for which CreateProcessA
// would start the command interpreter.
bool IsBatchFileName(const char *path);

// Starts the program file path suspended, with commandLine, the handles
// inherited, as CreateProcessA does; but never a batch file: that fails
// with the error of its name when it does not resolve, else with
// ERROR_BAD_FORMAT. False when it fails, with the code for GetLastError.
[[nodiscard]] bool SysStartProcess(const char *path, char *commandLine, STARTUPINFOA &startup, PROCESS_INFORMATION &started);
