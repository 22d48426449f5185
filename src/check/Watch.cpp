// The states of the files a check reads.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/Watch.h"

#include <cstring>

#include "check/Report.h"
#include "platform/FileState.h"

namespace {

// The configuration, the section text or the command file, the user file,
// a sub-program for each slot, and room for names tried twice.
constexpr int MostWatched = 32;

struct Watched {
    FileName Name;
    FileState State;
};

Watched Files[MostWatched];
int WatchedCount = 0;

bool SameName(const FileName &a, const FileName &b)
{
    return a.Fault == b.Fault && a.Length == b.Length && std::memcmp(a.Chars, b.Chars, a.Length) == 0;
}

}  // namespace

void WatchFile(const FileName &name, const OpenedFile *open)
{
    if (name.Fault != NameFault::None || WatchedCount == MostWatched)
        return;
    for (int i = 0; i < WatchedCount; ++i)
        if (SameName(Files[i].Name, name))
            return;
    Watched &file = Files[WatchedCount++];
    FormFileName(file.Name, {reinterpret_cast<const unsigned char *>(name.Chars), name.Length}, PartOf(""));
    file.State = open != nullptr ? StateOfOpenFile(*open) : StateOfFile(name);
}

bool WatchedFilesUnchanged()
{
    bool unchanged = true;
    for (int i = 0; i < WatchedCount; ++i) {
        if (SameState(Files[i].State, StateOfFile(Files[i].Name)))
            continue;
        unchanged = false;
        Print("bbspg-check: ");
        PrintName(Files[i].Name);
        Print(" changed while the check read it: this report may mix two states of it; check again");
        EndLine();
    }
    return unchanged;
}
