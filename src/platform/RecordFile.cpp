// Positioned reads of record files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/RecordFile.h"

// Reads at a given offset, repeating after short reads until count bytes are in or the file ends;
// a read error ends the run. A result below count means end of file or a negative offset.
size_t ReadBytesAt(OpenedFile &file, FileKind kind, int64_t offset, void *buffer,
                        size_t count)
{
    if (offset < 0)
        return 0;
    unsigned char *to = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    while (done < count) {
        int64_t got =
            ReadFileBytesAt(file, offset + static_cast<int64_t>(done), to + done, count - done);
        if (got < 0)
            EndWithRuntimeError(ErrorReadFault, kind, Operation::RecordRead);
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}
