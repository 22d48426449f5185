// The command line and the own path on Windows: the command tail behind the
// program's own name in GetCommandLineA, and the module's file name.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/CommandWords.h"

namespace {

char OwnPathChars[FileNameCapacity];
std::size_t OwnPathLength = 0;

// What follows the program's own name, read as the system reads it: in
// quotes up to the closing quote, else up to the first space or tab.
const char *CommandTail(const char *line)
{
    const char *p = line;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"')
            ++p;
        return *p == '"' ? p + 1 : p;
    }
    while (*p != '\0' && *p != ' ' && *p != '\t')
        ++p;
    return p;
}

// The own path, whole: the file the system loaded this program from, under
// the name it was started by (each copy reads its own files). Empty when it
// does not fit.
void FindOwnPath()
{
    DWORD length = GetModuleFileNameA(nullptr, OwnPathChars, sizeof OwnPathChars);
    OwnPathLength = length > 0 && length < sizeof OwnPathChars ? length : 0;
}

}  // namespace

void TakeArguments(int, char **)
{
    ClearArguments();
    FindOwnPath();
    const char *line = GetCommandLineA();
    if (line != nullptr)
        SplitIntoArguments(CommandTail(line));
}

NamePart OwnPath()
{
    return {reinterpret_cast<const unsigned char *>(OwnPathChars), OwnPathLength};
}

bool IsFolderSeparator(unsigned char c)
{
    return c == '\\' || c == '/';
}
