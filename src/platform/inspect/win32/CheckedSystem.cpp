// bbspg-check on Windows.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CheckedSystem.h"

const bool CheckForWindows = true;
