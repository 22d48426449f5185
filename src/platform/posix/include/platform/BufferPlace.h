// Where the musl link puts a big zero-filled variable: in a section of its
// own, which cmake/BuffersBehind.ld names and places behind the small data.
// BBSPG_PLACED("buffers.NAME") before a variable's declaration.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#define BBSPG_PLACED(name) [[gnu::section(".bss.bbspg." name)]]
