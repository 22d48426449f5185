// Storage of the settings; everything starts empty or zero.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Settings.h"

Text255 SystemDir;
Text255 SubProgramDir;
std::uint8_t RunMode = 0;
std::uint8_t EndOption = 0;
ExceptionEntry ExceptionTable[ExceptionCapacity];
