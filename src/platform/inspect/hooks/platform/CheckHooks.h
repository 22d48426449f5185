// What the program's platform layer does only for bbspg-check, which runs
// the program's own readers: it tells the name its file opening tried last,
// and sends the runtime error report to standard error. The program never
// includes this; its platform layer keeps the name anyway and reports to
// standard output unless told otherwise.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileName.h"

// The name OpenInputFile opened last or, when it failed, the name whose
// failure it gave.
const FileName &NameOpenedLast();

// From now on a runtime error writes what output is pending, then prefix and
// the report line to standard error, and ends with status instead of the
// error number. A null prefix goes back to the program's own way.
void SendRuntimeErrorsToStandardError(const char *prefix, int status);
