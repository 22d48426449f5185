// Opening the program's input files: read-only, never blocking, regular
// files only.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "platform/FileName.h"

struct OpenedFile {
    int Descriptor = -1;
    std::int64_t Size = 0;
};

// Opens prefix + fixedName (the name whole, never cut), or, when no such file exists, prefix + fixedName
// in lower case. Anything that is not a regular file (a folder, a FIFO, a
// device) is refused as access denied, so that no read can block or run on
// for ever. Returns 0, or the error number of the failure: that of the
// lower-case name when a file of that name exists, else that of the first.
int OpenInputFile(NamePart prefix, const char *fixedName, OpenedFile &file);

void CloseInputFile(OpenedFile &file);
