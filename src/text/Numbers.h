// Conversions between texts and integers.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "text/Text255.h"

// The decimal text of value: a minus sign when negative, no leading zeros.
Text255 IntToText(std::int32_t value);

// Leading spaces, an optional sign, then "$" and hex digits or decimal
// digits up to the end of the text, within 32 bits; the low 16 bits of the
// value as a signed number. Anything else gives 0.
std::int16_t TextToInt(const Text255 &source);
