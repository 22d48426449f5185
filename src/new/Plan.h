// What bbspg-new makes for one request: the folders, the link, and the
// bytes of each file, worked out before anything is written, so that a
// removal can make them again and hold them against what it finds.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

enum class HostKind { Fbb, Linbpq, Bpq32 };
enum class Job { None, Section, Relay };

struct Request {
    HostKind Host = HostKind::Fbb;
    Job Work = Job::None;
    const char *Folder = nullptr;   // LinBPQ, BPQ32: the base folder
    const char *FbbConf = nullptr;  // FBB: its configuration, else the default
    const char *Except = nullptr;   // a callsign that gets a fixed line
    bool DryRun = false;
    bool Remove = false;
    const char *Name = nullptr;
};

inline constexpr std::size_t PathCapacity = 1024;
inline constexpr std::size_t FileCapacity = 16 * 1024;
inline constexpr int MostFiles = 3;

struct PlannedFile {
    char Path[PathCapacity] = {};
    char Bytes[FileCapacity] = {};
    std::size_t Length = 0;
    // A file that other PGs of the folder may share (LinBPQ's user file):
    // one that stands there already is used as it is.
    bool Shared = false;
};

struct Plan {
    char ProgramFolder[PathCapacity] = {};  // without its closing "/"
    bool MakeProgramFolder = false;
    char BaseFolder[PathCapacity] = {};     // LinBPQ, BPQ32: --folder in full
    char CheckFolder[PathCapacity] = {};    // where the check runs
    char CheckName[PathCapacity] = {};      // the program as the check names it
    char Program[PathCapacity] = {};        // the program the link leads to
    char Checker[PathCapacity] = {};        // bbspg-check beside bbspg-new
    char Link[PathCapacity] = {};
    PlannedFile Files[MostFiles];
    int FileCount = 0;
};

// Works the plan out; on failure prints why on standard error and returns
// false (bbspg-new then ends with status 3).
[[nodiscard]] bool MakePlan(const Request &request, Plan &plan);
