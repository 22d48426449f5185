// Filling a line that goes to the BBS: commas become line breaks and the
// tokens "&1" to "&5" become arguments 5 to 9.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

// Edits text in place; the result is cut at 255 characters after every
// replacement.
void ExpandMacros(Text255 &text);
