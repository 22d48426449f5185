// Opening and reading the program's input files: read-only, never blocking,
// regular files only.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/FileName.h"

struct OpenedFile {
    intptr_t Handle = -1;  // the system's descriptor or handle; -1: none
    int64_t Size = 0;
    // The name the open formed: the file's, or when the open failed the
    // name whose failure it gave. Every open forms its name in one buffer,
    // so it holds until the next open.
    const FileName *Name = nullptr;
};

// Opens prefix + fixedName (the name whole, never cut). Anything that is not
// a regular file (a folder, a FIFO or pipe, a device) is refused as access
// denied, so that no read can block or run on for ever. Where names are
// case-sensitive (POSIX) and no file of that name exists, prefix + fixedName
// in lower case is tried too. Returns 0, or the error number of the failure:
// that of the lower-case name when a file of that name exists, else that of
// the first.
[[nodiscard]] int OpenInputFileNamed(NamePart prefix, NamePart fixedName, OpenedFile &file);
// The same for a fixed name written out where it is called, whose length the
// compiler then knows.
[[nodiscard, gnu::always_inline]] inline int OpenInputFile(NamePart prefix, const char *fixedName, OpenedFile &file)
{
    return OpenInputFileNamed(prefix, PartOf(fixedName), file);
}

// Reads up to count bytes at the file's position (ReadFileBytes) or at
// offset, 0 or more (ReadFileBytesAt). Returns how many bytes were read, 0
// at the end of the file, or -1 when the read failed.
int64_t ReadFileBytes(OpenedFile &file, void *buffer, size_t count);
int64_t ReadFileBytesAt(OpenedFile &file, int64_t offset, void *buffer, size_t count);

void CloseInputFile(OpenedFile &file);
