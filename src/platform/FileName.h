// File names as the kernel takes them: a text made into a C string.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

#include "text/Text255.h"

inline constexpr std::size_t FileNameSize = TextCapacity + 1;

// Copies name into out with a closing NUL. False when name holds a NUL byte
// of its own: no file can have such a name.
bool ToFileName(const Text255 &name, char (&out)[FileNameSize]);
