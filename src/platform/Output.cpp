// The buffered standard output.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Output.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "platform/Failure.h"
#include "platform/SystemCalls.h"

namespace {

constexpr std::size_t OutputBufferSize = 64 * 1024;

unsigned char Pending[OutputBufferSize];
std::size_t PendingCount = 0;

// A host may leave standard output in non-blocking mode (the mode belongs to
// the pipe, which the host shares): a full pipe is then no failure, only a
// wait. False when even the wait fails.
bool WaitUntilWritable()
{
    struct pollfd output = {STDOUT_FILENO, POLLOUT, 0};
    for (;;) {
        int ready = poll(&output, 1, -1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Writes everything pending; false when a write fails or writes nothing.
// Either way nothing is pending afterwards.
bool TryFlush()
{
    std::size_t done = 0;
    while (done < PendingCount) {
        ssize_t written = SysWrite(STDOUT_FILENO, Pending + done, PendingCount - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitUntilWritable())
            continue;
        if (written <= 0) {
            PendingCount = 0;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    PendingCount = 0;
    return true;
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
