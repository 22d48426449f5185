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

// The caller's record, read in one layout and then in the other. Small: it
// lies with the other small data, whose page every run writes anyway, and
// leaves the settings' head in that page too.
unsigned char RecordBytes[WideRecordSize]{};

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
    if (ReadBytesAt(file, FileKind::UserFile, narrowAt, RecordBytes, NarrowRecordSize) < NarrowRecordSize)
        EndWithRuntimeError(ErrorShortRecord, FileKind::UserFile, Operation::RecordRead);
    bool narrowBelongs = RecordBelongsTo(RecordBytes, key);
    uint8_t language = RecordBytes[NarrowLanguageOffset];
    bool wideWhole = ReadBytesAt(file, FileKind::UserFile, wideAt, RecordBytes, WideRecordSize) == WideRecordSize;
    CloseInputFile(file);

    bool sizeIsWideOnly = file.Size % static_cast<int64_t>(WideRecordSize) == 0 &&
                          file.Size % static_cast<int64_t>(NarrowRecordSize) != 0;
    result.RecordSize = static_cast<int>(NarrowRecordSize);
    if (wideWhole && RecordBelongsTo(RecordBytes, key) && (!narrowBelongs || sizeIsWideOnly)) {
        language = RecordBytes[WideLanguageOffset];
        result.RecordSize = static_cast<int>(WideRecordSize);
    }

    result.SectionNumber = SectionNumberOf(language);
    return result;
}
