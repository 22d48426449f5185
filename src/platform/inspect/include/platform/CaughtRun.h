// A run of the program's own code in a child process whose output and
// report the check catches.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The run of a child process that shares this one's memory as it was.
struct Capture {
    int Child = -1;
    int Output = -1;  // the read end of the child's standard output
    int Report = -1;  // the read end of what the child sends with SendReport
};

// Child of a run that a second start of the check on Windows makes again
// only to come to the run it is for (see win32/CaughtRun.cpp): no child is
// made, and collecting it gives an empty run.
inline constexpr int ReplayedRun = -2;

// Pending output must be written first. Returns true in the child, whose
// standard output then goes to the parent, and false in the parent; false
// with Child -1 when no child could be made.
bool SplitForCapture(Capture &capture);

// In the child: sends bytes to the parent beside the output.
void SendReport(const void *bytes, std::size_t count);

struct CaptureResult {
    std::size_t OutputKept = 0;   // bytes of the output in the buffer
    std::int64_t OutputTotal = 0; // bytes the child wrote in all
    std::int64_t OutputCarriageReturns = 0; // CRs among them, kept or not
    std::size_t ReportGot = 0;    // bytes of the report received
    int Status = -1;              // exit status, or 128 + N after signal N
};

// The CRs of a piece of the output, which FBB drops before it counts.
inline std::int64_t CarriageReturnsIn(const unsigned char *bytes, std::size_t count)
{
    std::int64_t found = 0;
    for (std::size_t i = 0; i < count; ++i)
        found += bytes[i] == '\r' ? 1 : 0;
    return found;
}

// In the parent: reads the child's output (keeping what fits into output)
// and its report until both end, then waits for the child.
CaptureResult CollectCapture(Capture &capture, unsigned char *output, std::size_t outputCapacity, void *report,
                             std::size_t reportCapacity);
