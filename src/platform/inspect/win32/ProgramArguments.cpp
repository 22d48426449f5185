// The program's arguments on Windows: the own path and the command tail
// the system would give it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ProgramArguments.h"

#include <windows.h>

#include <cstring>

#include "platform/Arguments.h"
#include "platform/FileName.h"

namespace {

char ProgramPath[FileNameCapacity];
char Tail[32768];

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

}  // namespace

bool TakeProgramArguments(const char *program, int argc, char **argv)
{
    // The file the system loads for the name: BPQ32 names the program
    // without ".exe", which the system adds to a name without an extension.
    DWORD length = GetFullPathNameA(program, sizeof ProgramPath, ProgramPath, nullptr);
    if (length == 0 || length + 4 >= sizeof ProgramPath)
        return false;
    std::size_t name = length;
    while (name > 0 && !IsSeparator(ProgramPath[name - 1]))
        --name;
    if (std::strchr(ProgramPath + name, '.') == nullptr)
        std::strcat(ProgramPath, ".exe");
    std::size_t used = 0;
    for (int i = 1; i < argc; ++i) {
        std::size_t word = std::strlen(argv[i]);
        if (used + word + 2 > sizeof Tail)
            return false;
        Tail[used++] = ' ';
        std::memcpy(Tail + used, argv[i], word);
        used += word;
    }
    Tail[used] = '\0';
    // The arguments as a run of the program started from that file with
    // that command tail takes them.
    ClearArguments();
    KeepOwnPath(ProgramPath, std::strlen(ProgramPath));
    SplitIntoArguments(Tail);
    return true;
}
