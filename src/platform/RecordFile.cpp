// Positioned reads of record files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/RecordFile.h"

std::size_t ReadBytesAt(OpenedFile &file, FileKind kind, std::int64_t offset, void *buffer,
                        std::size_t count)
{
    if (offset < 0)
        return 0;
    unsigned char *to = static_cast<unsigned char *>(buffer);
    std::size_t done = 0;
    while (done < count) {
        std::int64_t got =
            ReadFileBytesAt(file, offset + static_cast<std::int64_t>(done), to + done, count - done);
        if (got < 0)
            EndWithRuntimeError(ErrorReadFault, kind, Operation::RecordRead);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
