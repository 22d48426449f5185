// Files of fixed-size records, read by position and never as a whole.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/Failure.h"
#include "platform/OpenFile.h"

// Reads up to count bytes at offset of an open file; returns how many could
// be read there (fewer at the end of the file, none at a negative offset).
// A read that fails ends the run with the runtime error report.
size_t ReadBytesAt(OpenedFile &file, FileKind kind, int64_t offset, void *buffer,
                        size_t count);
