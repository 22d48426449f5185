// Opening and reading input files on Windows. Names are case-insensitive
// there: each is opened as it is formed, with no second try.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/OpenFile.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/CommandWords.h"
#include "platform/Failure.h"
#include "platform/SystemCalls.h"
#include "platform/win32/SystemErrors.h"

namespace {

// Only a file on a disk can be read to its end: a folder, a pipe, a console
// or another device would block a read or never end it.
bool IsRegularFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION facts;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &facts) != 0 &&
           (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

int OpenInputFileNamed(NamePart prefix, NamePart fixedName, OpenedFile &file)
{
    // A path can be far longer than any stack frame of the program may be.
    FileName &name = OpenNameBuffer();
    file.Name = &name;
    if (int err = FormSystemName(name, prefix, fixedName); err != 0)
        return err;
    SystemHandle handle = SysOpen(name.Chars);
    if (handle == NoHandle)
        return OpenErrorNumber(GetLastError());
    HANDLE opened = reinterpret_cast<HANDLE>(handle);
    LARGE_INTEGER size;
    if (!IsRegularFile(opened) || !GetFileSizeEx(opened, &size)) {
        CloseHandle(opened);
        return ErrorAccessDenied;
    }
    file.Handle = handle;
    file.Size = size.QuadPart;
    return 0;
}

std::int64_t ReadFileBytes(OpenedFile &file, void *buffer, std::size_t count)
{
    std::int64_t got = SysRead(file.Handle, buffer, count);
    if (got < 0 && GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    return got;
}

std::int64_t ReadFileBytesAt(OpenedFile &file, std::int64_t offset, void *buffer, std::size_t count)
{
    // A read at an offset beyond the end fails as "end of file".
    std::int64_t got = SysReadAt(file.Handle, buffer, count, offset);
    if (got < 0 && GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    return got;
}

void CloseInputFile(OpenedFile &file)
{
    if (file.Handle != NoHandle)
        CloseHandle(reinterpret_cast<HANDLE>(file.Handle));
    file.Handle = NoHandle;
}
