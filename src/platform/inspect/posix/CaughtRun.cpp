// Caught runs on POSIX: a child made by fork whose standard output and
// report come through two pipes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CaughtRun.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's report pipe sits at this fixed number after the split, so SendReport needs no
// Capture to find it.
constexpr int ReportDescriptor = 3;

}  // namespace

bool SplitForCapture(Capture &capture)
{
    int output[2];
    int report[2];
    // Reset first, so each failure path below returns false with Child at -1, which tells failure
    // from the parent's ordinary false.
    capture = Capture{};
    if (pipe2(output, O_CLOEXEC) != 0)
        return false;
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return false;
    }
    pid_t child = fork();
    if (child == 0) {
        // The read ends go first: one of them may hold the number that the
        // report's write end is to get.
        close(output[0]);
        close(report[0]);
        // If the write end landed on descriptor 1, the next dup2 would close it, so a duplicate
        // keeps the report pipe reachable.
        int reportEnd = report[1] == STDOUT_FILENO ? dup(report[1]) : report[1];
        dup2(output[1], STDOUT_FILENO);
        dup2(reportEnd, ReportDescriptor);
        // Output already has its copy on descriptor 1; number 3, if output held it, now belongs to
        // the report and must stay open.
        if (output[1] != STDOUT_FILENO && output[1] != ReportDescriptor)
            close(output[1]);
        if (reportEnd != ReportDescriptor)
            close(reportEnd);
        return true;
    }
    // The parent must drop its write ends, or its reads in CollectCapture would never see the end
    // of either pipe.
    close(output[1]);
    close(report[1]);
    if (child < 0) {
        close(output[0]);
        close(report[0]);
        return false;
    }
    capture.Child = child;
    capture.Output = output[0];
    capture.Report = report[0];
    return false;
}

void SendReport(const void *bytes, std::size_t count)
{
    const unsigned char *from = static_cast<const unsigned char *>(bytes);
    // A pipe may take only part of the bytes, so the rest is sent in further rounds; on an error
    // the remainder is dropped silently.
    while (count > 0) {
        ssize_t n = write(ReportDescriptor, from, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        from += n;
        count -= static_cast<std::size_t>(n);
    }
}

CaptureResult CollectCapture(Capture &capture, unsigned char *output, std::size_t outputCapacity, void *report,
                             std::size_t reportCapacity)
{
    CaptureResult result;
    unsigned char *reportBytes = static_cast<unsigned char *>(report);
    struct pollfd ends[2] = {{capture.Output, POLLIN, 0}, {capture.Report, POLLIN, 0}};
    int open = 2;
    static unsigned char scratch[4096];
    while (open > 0) {
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            bool isOutput = i == 0;
            std::size_t kept = isOutput ? result.OutputKept : result.ReportGot;
            std::size_t capacity = isOutput ? outputCapacity : reportCapacity;
            unsigned char *into = kept < capacity ? (isOutput ? output : reportBytes) + kept : scratch;
            std::size_t room = kept < capacity ? capacity - kept : sizeof scratch;
            ssize_t n = read(ends[i].fd, into, room);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                close(ends[i].fd);
                ends[i].fd = -1;
                --open;
                continue;
            }
            std::size_t got = static_cast<std::size_t>(n);
            if (isOutput) {
                result.OutputTotal += n;
                result.OutputCarriageReturns += CarriageReturnsIn(into, got);
                if (kept < capacity)
                    result.OutputKept += got;
            } else if (kept < capacity) {
                result.ReportGot += got;
            }
        }
    }
    int status = 0;
    while (waitpid(capture.Child, &status, 0) < 0 && errno == EINTR) {
    }
    result.Status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    capture = Capture{};
    return result;
}
