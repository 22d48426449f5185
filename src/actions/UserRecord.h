// The caller's record of the BBS user file, which gives the section number.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdint.h>

#include "text/Text255.h"

struct UserRecord {
    bool Opened = false;            // false: the user file could not be opened
    int RecordSize = 0;             // the layout read: 360 or 380
    uint8_t SectionNumber = 0; // the language byte plus one, modulo 256
};

// Reads record number recordNumber (argument 4) of systemDir + "INF.SYS"
// for the caller (argument 1). Can end the run: no whole record at that
// number gives the runtime error report with status 100, a read that fails
// with 161.
UserRecord ReadUserRecord(const Text255 &systemDir, const Text255 &callsign, const Text255 &recordNumber);
