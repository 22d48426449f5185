// The settings of the configuration file and the exception table: filled
// once at the start of a run, only read afterwards.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "text/Text255.h"

inline constexpr int ExceptionCapacity = 20;
inline constexpr int CallLength = 6;
inline constexpr int ExceptionTextLength = 250;

struct ExceptionEntry {
    Text255 Call;               // at most 6 characters, upper case
    std::uint8_t Action = 0;
    std::uint8_t EndOption = 0;
    Text255 Text;               // at most 250 characters when read
};

extern Text255 SystemDir;
extern Text255 SubProgramDir;
extern std::uint8_t RunMode;
extern std::uint8_t EndOption;
extern ExceptionEntry ExceptionTable[ExceptionCapacity];
