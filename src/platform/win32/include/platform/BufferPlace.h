// Windows links its program with the usual layout (no linker script), and a
// named section there would hold the variable's zeros in the file: the mark
// that places a big buffer on Linux says nothing here.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#define BBSPG_PLACED(name)
