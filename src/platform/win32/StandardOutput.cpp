// Standard output and standard error on Windows: the standard handles,
// written with WriteFile, byte for byte (no line-end translation).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/StandardOutput.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/Output.h"
#include "platform/SystemCalls.h"

namespace {

bool WriteAll(DWORD which, const unsigned char *bytes, std::size_t count)
{
    if (count == 0)
        return true;
    HANDLE output = GetStdHandle(which);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return false;
    std::size_t done = 0;
    while (done < count) {
        std::int64_t written = SysWrite(reinterpret_cast<SystemHandle>(output), bytes + done, count - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool WriteToStandardOutput(const unsigned char *bytes, std::size_t count)
{
    return WriteAll(STD_OUTPUT_HANDLE, bytes, count);
}

bool WriteToStandardError(const unsigned char *bytes, std::size_t count)
{
    return WriteAll(STD_ERROR_HANDLE, bytes, count);
}
