// Standard output through one fixed buffer, and standard error for a tool's
// own messages. Every routine here but WriteFinalBytes and
// WriteToStandardError can end the run: a write that fails gives the
// runtime error report, status 101.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>

#include "text/Text255.h"

void WriteBytes(const void *bytes, size_t count);
// The text, or count characters at chars, followed by CR LF.
void WriteLine(const Text255 &text);
void WriteLineOf(const void *chars, size_t count);

// Room behind what is pending, for writing in place: at least least bytes
// (at most 64 KiB), flushed first when there are fewer, and in room how many
// there are. OutputTaken then keeps the count actually written there.
unsigned char *OutputRoom(size_t least, size_t &room);
void OutputTaken(size_t count);

// Writes what is pending now; a failure ends the run (status 101).
void FlushOutput();

// For the last words of a run: appends bytes to what is pending and tries
// once to write it all, whatever happens. Never ends the run itself.
void WriteFinalBytes(const void *bytes, size_t count);

// Writes all count bytes to standard error, unbuffered: only a tool's own
// messages go there, never the program's. False when a write fails or
// there is no standard error.
bool WriteToStandardError(const unsigned char *bytes, size_t count);
