// Positioned reads of record files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/RecordFile.h"

#include <cerrno>

#include "platform/SystemCalls.h"

std::size_t ReadBytesAt(OpenedFile &file, FileKind kind, std::int64_t offset, void *buffer,
                        std::size_t count)
{
    if (offset < 0)
        return 0;
    unsigned char *to = static_cast<unsigned char *>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t got = SysPread(file.Descriptor, to + done, count - done,
                               static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            EndWithRuntimeError(ErrorReadFault, kind, Operation::RecordRead);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
