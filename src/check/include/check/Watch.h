// The files a check reads, each in the state it had when the check first
// looked at it, so that a report never mixes two states of one file unseen.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileName.h"
#include "platform/OpenFile.h"

// Notes the state of a file the check reads, once a name: that of the file
// open under it, if one is given, else that of the name now.
void WatchFile(const FileName &name, const OpenedFile *open = nullptr);

// Whether every file noted is still in the state it was noted in; for each
// that is not, a line that says so.
bool WatchedFilesUnchanged();
