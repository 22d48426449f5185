// The name of the file the program's file opening (OpenInputFile) tried
// last, which the check names in what it says of the files it looks at. The
// opening keeps it anyway; only the check asks for it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileName.h"

// The name OpenInputFile opened last or, when it failed, the name whose
// failure it gave.
const FileName &NameOpenedLast();
