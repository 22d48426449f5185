// The program's arguments on POSIX: its argv as the BBS would give it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ProgramArguments.h"

#include <cstring>

#include "platform/Arguments.h"
#include "platform/FileName.h"

namespace {

char ProgramPath[FileNameCapacity];

}  // namespace

bool TakeProgramArguments(const char *program, int argc, char **argv)
{
    const char *front = std::strchr(program, '/') == nullptr ? "./" : "";
    if (std::strlen(front) + std::strlen(program) >= sizeof ProgramPath)
        return false;
    std::strcpy(ProgramPath, front);
    std::strcat(ProgramPath, program);
    argv[0] = ProgramPath;
    TakeArguments(argc, argv);
    return true;
}
