// The caller's record of the BBS user file, in either of its two layouts:
// the callsign at the start of the caller's own record tells which it is.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/UserRecord.h"

#include <stddef.h>

#include "actions/Callsign.h"
#include "platform/Failure.h"
#include "platform/OpenFile.h"
#include "platform/RecordFile.h"
#include "text/Numbers.h"

namespace {

// The record begins with the callsign, ended by a zero byte when shorter
// than seven characters.
bool RecordBelongsTo(const unsigned char *record, const Text255 &key)
{
    if (key.Length == 0)
        return false;
    size_t length = 0;
    while (length < RecordCallLength && record[length] != 0)
        ++length;
    return TextEquals(TextOfBytes(record, length), key);
}

}  // namespace

UserRecord ReadUserRecord(const Text255 &systemDir, const Text255 &callsign, const Text255 &recordNumber)
{
    UserRecord result;
    OpenedFile file;
    if (OpenInputFile(PartOf(systemDir), "INF.SYS", file) != 0)
        return result;
    result.Opened = true;

    // The record number whole: 65537 is not record 1, another caller's.
    int64_t number = TextToInt32(recordNumber);
    unsigned char record[WideRecordSize];
    if (ReadBytesAt(file, FileKind::UserFile, number * static_cast<int64_t>(NarrowRecordSize), record,
                    NarrowRecordSize) < NarrowRecordSize)
        EndWithRuntimeError(ErrorShortRecord, FileKind::UserFile, Operation::RecordRead);
    uint8_t language = record[NarrowLanguageOffset];
    result.RecordSize = static_cast<int>(NarrowRecordSize);

    Text255 key = BaseCallsign(callsign);
    bool narrowMatches = RecordBelongsTo(record, key);
    bool sizeIsWideOnly = file.Size % static_cast<int64_t>(WideRecordSize) == 0 &&
                          file.Size % static_cast<int64_t>(NarrowRecordSize) != 0;
    if (ReadBytesAt(file, FileKind::UserFile, number * static_cast<int64_t>(WideRecordSize),
                    record, WideRecordSize) == WideRecordSize &&
        RecordBelongsTo(record, key) && (!narrowMatches || sizeIsWideOnly)) {
        language = record[WideLanguageOffset];
        result.RecordSize = static_cast<int>(WideRecordSize);
    }
    CloseInputFile(file);

    result.SectionNumber = static_cast<uint8_t>(language + 1);
    return result;
}
