// The states of files on Windows, from their handles' information.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/FileState.h"

#include <windows.h>

#include "platform/SystemCalls.h"

namespace {

// Reads a FileState from an open handle with two queries, both of which must succeed; the lookup
// by name opens and closes a handle of its own, the other leaves the caller's open.
FileState StateOfHandle(HANDLE file)
{
    FILE_BASIC_INFO times = {};
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(file, &information) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times))
        return {};
    FileState state;
    state.Exists = true;
    state.Device = information.dwVolumeSerialNumber;
    // The high half is widened before the shift: high 1 and low 2 give 4294967298.
    state.Inode = static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    state.Size = static_cast<std::int64_t>(static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 |
                                           information.nFileSizeLow);
    state.Modified = times.LastWriteTime.QuadPart;
    // Only FILE_BASIC_INFO carries ChangeTime, hence the second query.
    state.Changed = times.ChangeTime.QuadPart;
    return state;
}

}  // namespace

FileState StateOfFile(const FileName &name)
{
    if (name.Fault != NameFault::None)
        return {};
    // FILE_FLAG_BACKUP_SEMANTICS lets this open folders too, and sharing everything admits files
    // that others hold open for writing or deleting.
    HANDLE file = CreateFileA(name.Chars, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    FileState state = StateOfHandle(file);
    CloseHandle(file);
    return state;
}

FileState StateOfOpenFile(const OpenedFile &file)
{
    if (file.Handle == NoHandle)
        return {};
    return StateOfHandle(reinterpret_cast<HANDLE>(file.Handle));
}
