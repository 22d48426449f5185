// Where the check itself stands: its own executable file, to tell a link or
// copy of it from the program, and its working folder, in front of a
// relative name when a host starts the program by its path in full.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

#include "platform/OpenFile.h"

// Opens the check's own executable file to be read like an input file;
// false when it cannot be opened.
[[nodiscard]] bool OpenOwnExecutable(OpenedFile &file);

// The working folder in full into folder, NUL-terminated, without a closing
// separator (but for the root); false when the system gives none or it does
// not fit in capacity bytes.
[[nodiscard]] bool WorkingFolder(char *folder, std::size_t capacity);
