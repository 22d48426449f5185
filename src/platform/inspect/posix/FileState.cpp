// The states of files on POSIX, from stat and fstat.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/FileState.h"

#include <sys/stat.h>

namespace {

// Turns what stat or fstat reports into a FileState, so a file looked up by name and one already
// open fill the same fields the same way; a failed lookup gives a default FileState.
FileState StateOf(const struct stat &status)
{
    FileState state;
    state.Exists = true;
    state.Device = static_cast<std::uint64_t>(status.st_dev);
    state.Inode = static_cast<std::uint64_t>(status.st_ino);
    state.Size = static_cast<std::int64_t>(status.st_size);
    // Seconds are widened to 64 bits before scaling to nanoseconds: 2 s and 5 ns give 2000000005.
    state.Modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    state.Changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return state;
}

}  // namespace

FileState StateOfFile(const FileName &name)
{
    struct stat status;
    if (name.Fault != NameFault::None || stat(name.Chars, &status) != 0)
        return {};
    return StateOf(status);
}

FileState StateOfOpenFile(const OpenedFile &file)
{
    struct stat status;
    if (file.Handle < 0 || fstat(static_cast<int>(file.Handle), &status) != 0)
        return {};
    return StateOf(status);
}
