// The buffered standard output.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Output.h"

#include <string.h>

#include "platform/BufferPlace.h"
#include "platform/Failure.h"
#include "platform/StandardOutput.h"

namespace {

constexpr size_t OutputBufferSize = 64 * 1024;

// On a page of its own start: a run's output up to 4 KiB touches one page.
BBSPG_PLACED("buffers.pending") alignas(4096) unsigned char Pending[OutputBufferSize];
size_t PendingCount = 0;

// Writes everything pending; false when a write fails. Either way nothing
// is pending afterwards.
bool TryFlush()
{
    bool written = WriteToStandardOutput(Pending, PendingCount);
    PendingCount = 0;
    return written;
}

}  // namespace

void FlushOutput()
{
    if (!TryFlush())
        EndWithRuntimeError(ErrorShortWrite, FileKind::StandardOutput, Operation::Write);
}

void WriteBytes(const void *bytes, size_t count)
{
    if (count <= OutputBufferSize - PendingCount) {
        memcpy(Pending + PendingCount, bytes, count);
        PendingCount += count;
        return;
    }
    const unsigned char *from = static_cast<const unsigned char *>(bytes);
    while (count > 0) {
        if (PendingCount == OutputBufferSize)
            FlushOutput();
        size_t room = OutputBufferSize - PendingCount;
        size_t part = count < room ? count : room;
        memcpy(Pending + PendingCount, from, part);
        PendingCount += part;
        from += part;
        count -= part;
    }
}

unsigned char *OutputRoom(size_t least, size_t &room)
{
    if (least > OutputBufferSize - PendingCount)
        FlushOutput();
    room = OutputBufferSize - PendingCount;
    return Pending + PendingCount;
}

void OutputTaken(size_t count)
{
    PendingCount += count;
}

void WriteLine(const Text255 &text)
{
    WriteLineOf(text.Chars, text.Length);
}

void WriteLineOf(const void *chars, size_t count)
{
    // Where the line and its end fit, no flush could come between them.
    if (count + 2 <= OutputBufferSize - PendingCount) {
        unsigned char *to = Pending + PendingCount;
        memcpy(to, chars, count);
        to[count] = '\r';
        to[count + 1] = '\n';
        PendingCount += count + 2;
        return;
    }
    WriteBytes(chars, count);
    WriteBytes("\r\n", 2);
}

void WriteFinalBytes(const void *bytes, size_t count)
{
    if (count > OutputBufferSize - PendingCount)
        TryFlush();
    memcpy(Pending + PendingCount, bytes, count);
    PendingCount += count;
    TryFlush();
}
