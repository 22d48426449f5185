// For the platform layers: the buffer their opens form file names in.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>

#include "platform/FileName.h"

// The buffer in which a file name is formed for an open. It lies right
// behind the arguments, whose first bytes a run writes as well.
FileName &OpenNameBuffer();
