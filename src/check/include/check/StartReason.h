// What the system would do with a sub-program, in the words of the report.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/StartForecast.h"

// Why the system would not start a sub-program, or may not: a phrase that
// follows its name ("does not exist", "its interpreter ... does not exist").
void PrintStartReason(const StartForecast &start);
