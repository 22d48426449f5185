// The caller's record of the BBS user file, which gives the section number.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "text/Text255.h"

// The two layouts of the user file: records of 360 bytes with the language
// byte at offset 93, and those of the 64-bit FBB, 380 bytes with it at 109.
// Both begin with the callsign, in up to seven bytes, ended by a zero byte
// when shorter.
inline constexpr size_t NarrowRecordSize = 360;
inline constexpr size_t NarrowLanguageOffset = 93;
inline constexpr size_t WideRecordSize = 380;
inline constexpr size_t WideLanguageOffset = 109;
inline constexpr size_t RecordCallLength = 7;
static_assert(RecordCallLength < NarrowLanguageOffset && NarrowLanguageOffset < NarrowRecordSize &&
                  RecordCallLength < WideLanguageOffset && WideLanguageOffset < WideRecordSize,
              "the callsign and the language byte lie within each layout's record, apart");

// The length of the callsign at the start of a record.
inline size_t RecordCallsignLength(const unsigned char *record)
{
    size_t length = 0;
    while (length < RecordCallLength && record[length] != 0)
        ++length;
    return length;
}

// The section number that a record's language byte gives.
inline uint8_t SectionNumberOf(uint8_t language)
{
    return static_cast<uint8_t>(language + 1);
}

struct UserRecord {
    bool Opened = false;            // false: the user file could not be opened
    int RecordSize = 0;             // the layout read: 360 or 380
    uint8_t SectionNumber = 0; // the language byte plus one, modulo 256
};

// Reads record number recordNumber (argument 4) of systemDir + "INF.SYS"
// for the caller whose BaseCallsign is key. Can end the run: no whole record
// at that number gives the runtime error report with status 100, a read
// that fails with 161.
[[nodiscard]] UserRecord ReadUserRecord(const Text255 &systemDir, const Text255 &key, const Text255 &recordNumber);
