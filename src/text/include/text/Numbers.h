// Conversions between texts and integers.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "text/Text255.h"

// The decimal text of value: a minus sign when negative, no leading zeros.
Text255 IntToText(int32_t value);

// Leading spaces, an optional sign, then "$" and hex digits or decimal
// digits up to the end of the text, within 32 bits (hex digits as a 32-bit
// two's-complement pattern). Anything else gives 0.
int32_t TextToInt32(const Text255 &source);
// The same for the count bytes at chars, read where they lie.
int32_t BytesToInt32(const unsigned char *chars, size_t count);

enum class NumberReading { NotANumber, InRange, OutOfRange };
// The syntax of BytesToInt32 told apart from its range: a number outside
// the 32 bits, which BytesToInt32 gives as 0, is OutOfRange here. value is
// set only for a number InRange.
NumberReading ReadNumber(const unsigned char *chars, size_t count, int32_t &value);

// The low 16 bits of TextToInt32 as a signed number: the number of the
// configuration's value lines and fields.
int16_t TextToInt(const Text255 &source);
