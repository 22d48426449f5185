// RunMode 1: the caller's section of the text file.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdint.h>

#include "text/Text255.h"

// A header line begins with "@@"; its words from the second on are its
// selectors. A selector selects the numbers whose decimal text begins with
// it; "@@" as the second word selects every number.
bool IsSectionHeader(const Text255 &line);

// The parts of that rule: whether selector, the header's word number word,
// selects every number, and whether it selects the number whose decimal
// text is digits.
bool SelectsEveryNumber(const Text255 &selector, int word);
bool SelectorSelects(const Text255 &selector, const Text255 &digits);
// The same for a selector of count bytes where it stands in a line.
bool SelectsEveryNumber(const unsigned char *selector, int count, int word);
bool SelectorSelects(const unsigned char *selector, int count, const Text255 &digits);

// Writes the first section of BasePath + ".TXT" whose header selects number;
// false when no header does (then nothing is written). Can end the run: a
// text file that cannot be opened, a read or a write that fails give the
// runtime error report.
bool ShowUserSection(uint8_t number);
