// The real system calls behind the seam of SystemCalls.h, on Windows.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SystemCalls.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

// Opens existing files for reading, and reads and writes through Win32 handles that callers hold
// as SystemHandle values. The transfer calls turn the value back with HandleOf, cap the count with
// CountOf, and return the bytes moved or -1. One call may thus move less than was asked, which is
// why WriteAll in StandardOutput.cpp loops.
HANDLE HandleOf(SystemHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// ReadFile and WriteFile take a 32-bit count.
DWORD CountOf(std::size_t count)
{
    constexpr std::size_t Most = 1u << 30;
    return static_cast<DWORD>(count < Most ? count : Most);
}

}  // namespace

SystemHandle SysOpen(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not null; callers see only NoHandle.
    return file == INVALID_HANDLE_VALUE ? NoHandle : reinterpret_cast<SystemHandle>(file);
}

std::int64_t SysRead(SystemHandle file, void *buffer, std::size_t count)
{
    DWORD got = 0;
    if (!ReadFile(HandleOf(file), buffer, CountOf(count), &got, nullptr))
        return -1;
    return got;
}

std::int64_t SysReadAt(SystemHandle file, void *buffer, std::size_t count, std::int64_t offset)
{
    OVERLAPPED at = {};
    // The offset travels as two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    if (!ReadFile(HandleOf(file), buffer, CountOf(count), &got, &at))
        return -1;
    return got;
}

std::int64_t SysWrite(SystemHandle file, const void *buffer, std::size_t count)
{
    DWORD written = 0;
    if (!WriteFile(HandleOf(file), buffer, CountOf(count), &written, nullptr))
        return -1;
    return written;
}
