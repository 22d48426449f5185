// The buffered standard output.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Output.h"

#include <cstring>

#include "platform/Failure.h"
#include "platform/StandardOutput.h"

namespace {

constexpr std::size_t OutputBufferSize = 64 * 1024;

unsigned char Pending[OutputBufferSize];
std::size_t PendingCount = 0;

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

void WriteBytes(const void *bytes, std::size_t count)
{
    const unsigned char *from = static_cast<const unsigned char *>(bytes);
    while (count > 0) {
        if (PendingCount == OutputBufferSize)
            FlushOutput();
        std::size_t room = OutputBufferSize - PendingCount;
        std::size_t part = count < room ? count : room;
        std::memcpy(Pending + PendingCount, from, part);
        PendingCount += part;
        from += part;
        count -= part;
    }
}

void WriteLine(const Text255 &text)
{
    WriteBytes(text.Chars, text.Length);
    WriteBytes("\r\n", 2);
}

void WriteCStringLine(const char *chars)
{
    WriteBytes(chars, std::strlen(chars));
    WriteBytes("\r\n", 2);
}

void WriteFinalBytes(const void *bytes, std::size_t count)
{
    if (count > OutputBufferSize - PendingCount)
        TryFlush();
    std::memcpy(Pending + PendingCount, bytes, count);
    PendingCount += count;
    TryFlush();
}
