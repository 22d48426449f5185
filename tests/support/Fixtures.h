// What several suites use alike: the usual caller, a setup in which nothing
// is wrong, a command file long enough for several reads and writes, and
// the state of a folder that a run may not change.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "RunCase.h"

// The caller's words as the BBS passes them: callsign, N, FLAG, RECORD and
// one value for "&1".
inline const std::vector<std::string> Caller = {"I7ABC-1", "5", "0", "0", "ALL"};

// A setup in folder in which nothing is wrong: RunMode 1 shows the caller
// (record 0, I7ABC, language 0) the section "one", RunMode 2 relays
// "CMD ALL"; record 1 belongs to I7XYZ, whose language selects the "@@ @@"
// section.
inline void WriteGoodSetup(const std::string &folder, std::string_view runMode)
{
    WriteFile(folder + "PG.CFG", ConfigText(folder, folder, runMode, "0"));
    WriteFile(folder + "PG.CMD", CrLf({"CMD &1"}));
    WriteFile(folder + "PG.TXT", CrLf({"@@ 1", "one", "@@ @@", "any"}));
    WriteFile(folder + "INF.SYS", UserRecord("I7ABC", 0) + UserRecord("I7XYZ", 1));
}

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
