// The check's own executable and working folder on Windows: the module's
// file name and the current directory.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CheckerPlace.h"

#include <windows.h>

#include "platform/FileName.h"

bool OpenOwnExecutable(OpenedFile &file)
{
    static char name[FileNameCapacity];
    DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    if (length == 0 || length >= sizeof name)
        return false;
    HANDLE opened = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(opened, &size)) {
        CloseHandle(opened);
        return false;
    }
    file.Handle = reinterpret_cast<intptr_t>(opened);
    file.Size = size.QuadPart;
    return true;
}

bool WorkingFolder(char *folder, std::size_t capacity)
{
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(capacity), folder);
    return length > 0 && length < capacity;
}
