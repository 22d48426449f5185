// Standard output and standard error on POSIX: descriptors 1 and 2, written
// with write(2).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/StandardOutput.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/Output.h"
#include "platform/SystemCalls.h"

namespace {

// A host may leave standard output in non-blocking mode (the mode belongs to
// the pipe, which the host shares): a full pipe is then no failure, only a
// wait. False when even the wait fails.
bool WaitUntilWritable(int descriptor)
{
    struct pollfd output = {descriptor, POLLOUT, 0};
    for (;;) {
        int ready = poll(&output, 1, -1);
        if (ready > 0)
            return true;
        // LCOV_EXCL_START poll fails only without kernel memory; no handler of the program interrupts it
        if (ready < 0 && errno != EINTR)
            return false;
    }
    // LCOV_EXCL_STOP
}

bool WriteAll(int descriptor, const unsigned char *bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        int64_t written = SysWrite(descriptor, bytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitUntilWritable(descriptor))
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool WriteToStandardOutput(const unsigned char *bytes, size_t count)
{
    return WriteAll(STDOUT_FILENO, bytes, count);
}

bool WriteToStandardError(const unsigned char *bytes, size_t count)
{
    return WriteAll(STDERR_FILENO, bytes, count);
}
