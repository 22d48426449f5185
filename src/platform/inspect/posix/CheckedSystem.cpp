// bbspg-check on POSIX.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CheckedSystem.h"

const bool CheckForWindows = false;
