// The settings of the configuration file and its exception table: one
// record, filled once at the start of a run and only read afterwards.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdint.h>

#include "text/Text255.h"

inline constexpr int ExceptionCapacity = 20;
inline constexpr int CallLength = 6;
inline constexpr int ExceptionTextLength = 250;

struct ExceptionEntry {
    Text255 Call;               // at most 6 characters, upper case
    uint8_t Action = 0;
    uint8_t EndOption = 0; // this entry's own: 0, or anything else for 1
    Text255 Text;               // at most 250 characters when read
};
static_assert(CallLength <= TextCapacity && ExceptionTextLength <= TextCapacity,
              "a Call and a Text are held in a Text255");

// The slots that hold the fields of their lines, one bit a slot.
using SlotMask = uint32_t;
static_assert(ExceptionCapacity <= 8 * sizeof(SlotMask), "every slot of the table has its bit in a SlotMask");

// The bit of a SlotMask that stands for slot (0 for the table's first).
inline constexpr SlotMask SlotBit(int slot)
{
    return SlotMask{1} << slot;
}

struct Settings {
    Text255 SystemDir;          // prefix of the user file's name
    Text255 SubProgramDir;      // prefix of the sub-programs' names
    uint8_t RunMode = 0;   // 1 section display, 2 command relay
    uint8_t EndOption = 0; // the run modes' end option, 0 or 1
    SlotMask FilledSlots = 0;  // SlotBit(n - 1) set: slot n holds the fields of its line
    ExceptionEntry ExceptionTable[ExceptionCapacity];  // slots left empty: all fields empty or 0
};
