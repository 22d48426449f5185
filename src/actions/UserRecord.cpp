// The caller's record of the BBS user file, in either of its two layouts:
// the callsign at the start of the caller's own record tells which it is.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/UserRecord.h"

#include <stddef.h>
#include <string.h>

#include "platform/Failure.h"
#include "platform/OpenFile.h"
#include "platform/RecordFile.h"
#include "text/Numbers.h"

namespace {

// The caller's record in both layouts, one read each. Small: it lies with
// the other small data, whose page every run writes anyway.
unsigned char RecordBytes[NarrowRecordSize + WideRecordSize]{};

// The record begins with the callsign, ended by a zero byte when shorter
// than seven characters.
bool RecordBelongsTo(const unsigned char *record, const Text255 &key)
{
    size_t length = RecordCallsignLength(record);
    return key.Length != 0 && length == key.Length && memcmp(record, key.Chars, length) == 0;
}

}  // namespace

UserRecord ReadUserRecord(const Text255 &systemDir, const Text255 &key, const Text255 &recordNumber)
{
    UserRecord result;
    OpenedFile file;
    if (OpenInputFile(PartOf(systemDir), "INF.SYS", file) != 0)
        return result;
    result.Opened = true;

    // The record number whole: 65537 is not record 1, another caller's, and
    // a number past the 32 bits is no record at all, not record 0.
    int32_t whole = 0;
    if (ReadNumber(recordNumber.Chars, recordNumber.Length, whole) == NumberReading::OutOfRange)
        EndWithRuntimeError(ErrorShortRecord, FileKind::UserFile, Operation::RecordRead);
    int64_t number = whole;
    int64_t narrowAt = number * static_cast<int64_t>(NarrowRecordSize);
    int64_t wideAt = number * static_cast<int64_t>(WideRecordSize);
    unsigned char *narrow = RecordBytes;
    unsigned char *wide = RecordBytes + NarrowRecordSize;
    if (ReadBytesAt(file, FileKind::UserFile, narrowAt, narrow, NarrowRecordSize) < NarrowRecordSize)
        EndWithRuntimeError(ErrorShortRecord, FileKind::UserFile, Operation::RecordRead);
    bool wideWhole = ReadBytesAt(file, FileKind::UserFile, wideAt, wide, WideRecordSize) == WideRecordSize;
    CloseInputFile(file);

    bool sizeIsWideOnly = file.Size % static_cast<int64_t>(WideRecordSize) == 0 &&
                          file.Size % static_cast<int64_t>(NarrowRecordSize) != 0;
    uint8_t language = narrow[NarrowLanguageOffset];
    result.RecordSize = static_cast<int>(NarrowRecordSize);
    if (wideWhole && RecordBelongsTo(wide, key) && (!RecordBelongsTo(narrow, key) || sizeIsWideOnly)) {
        language = wide[WideLanguageOffset];
        result.RecordSize = static_cast<int>(WideRecordSize);
    }

    result.SectionNumber = SectionNumberOf(language);
    return result;
}
