// One state of a file, to tell whether it changed while the check read it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "platform/FileName.h"
#include "platform/OpenFile.h"

// One state of a file: a file replaced, rewritten or touched gets another.
struct FileState {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0;  // nanoseconds
    std::int64_t Changed = 0;
};

FileState StateOfFile(const FileName &name);
// The state of the file that is open, whatever its name leads to now.
FileState StateOfOpenFile(const OpenedFile &file);
inline bool SameState(const FileState &a, const FileState &b)
{
    return a.Exists == b.Exists && a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
           a.Modified == b.Modified && a.Changed == b.Changed;
}
