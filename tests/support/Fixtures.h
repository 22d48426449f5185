// Files that several suites make, and what they compare: a command file
// long enough for several reads and writes, and the state of a folder that
// a run may not change.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "RunCase.h"

// 200,000 bytes of plain lines: several reads of the file and several
// writes of the output, none of whose ends falls on a line end. The relay
// writes it back as it stands (no comma, no macro).
inline std::string LongCommandFile()
{
    std::string file;
    for (int i = 0; i < 2000; ++i)
        file += std::string(98, static_cast<char>('a' + i % 26)) + "\r\n";
    return file;
}

// Every entry below folder with its kind, permissions, size, time of last
// change and bytes.
inline std::map<std::string, std::string> FolderSnapshot(const std::string &folder)
{
    std::map<std::string, std::string> entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::filesystem::file_status status = entry.symlink_status();
        std::string facts = std::to_string(static_cast<int>(status.type())) + " " +
                            std::to_string(static_cast<int>(status.permissions()));
        if (std::filesystem::is_regular_file(status)) {
            facts += " " + std::to_string(entry.file_size()) + " " +
                     std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
                     ReadFile(entry.path().string());
        }
        entries[entry.path().string()] = facts;
    }
    return entries;
}
