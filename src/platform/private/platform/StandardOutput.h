// For the platform layers: the system's standard output, under the buffer of
// Output.h.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>

// Writes all count bytes to standard output, waiting while the system makes
// the writer wait. False when a write fails or writes nothing, or when there
// is no standard output at all.
bool WriteToStandardOutput(const unsigned char *bytes, size_t count);
