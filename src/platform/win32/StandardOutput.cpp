// Standard output on Windows: the standard output handle, written with
// WriteFile, byte for byte (no line-end translation).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/StandardOutput.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/SystemCalls.h"

bool WriteToStandardOutput(const unsigned char *bytes, std::size_t count)
{
    if (count == 0)
        return true;
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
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
