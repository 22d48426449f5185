// The command line and the own path on Windows: the command tail behind the
// program's own name in GetCommandLineA, and the module's file name.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/CommandWords.h"
#include "platform/win32/CommandLine.h"
#include "text/Words.h"

namespace {

char OwnPathChars[FileNameCapacity];

// The own path, whole: the file the system loaded this program from, under
// the name it was started by (each copy reads its own files). Empty when it
// does not fit.
void FindOwnPath()
{
    DWORD length = GetModuleFileNameA(nullptr, OwnPathChars, sizeof OwnPathChars);
    KeepOwnPath(OwnPathChars, length > 0 && length < sizeof OwnPathChars ? length : 0);
}

// A character of a path as the system compares names: "/" is "\\", and
// letters are in upper case.
unsigned char Folded(unsigned char c)
{
    if (c == '/')
        return '\\';
    return UpperAscii(c);
}

// Where the system ends an unquoted name.
bool EndsName(char c)
{
    return c == '\0' || c == ' ' || c == '\t';
}

// How many characters the start of line takes when it names the own path
// from position from on, whole or without its ".exe", and the name ends
// there; 0 when it does not.
std::size_t MatchedName(const char *line, NamePart path, std::size_t from)
{
    const unsigned char *rest = path.Chars + from;
    std::size_t left = path.Length - from;
    std::size_t matched = 0;
    while (matched < left && line[matched] != '\0' &&
           Folded(static_cast<unsigned char>(line[matched])) == Folded(rest[matched]))
        ++matched;
    if (matched == 0 || !EndsName(line[matched]))
        return 0;
    left -= matched;
    rest += matched;
    bool withoutExe = left == 4 && rest[0] == '.' && Folded(rest[1]) == 'E' && Folded(rest[2]) == 'X' &&
                      Folded(rest[3]) == 'E';
    return left == 0 || withoutExe ? matched : 0;
}

// The own path without the prefix of long names ("\\?\"), which a line
// does not write.
NamePart WithoutLongPrefix(NamePart path)
{
    bool prefixed = path.Length >= 4 && path.Chars[0] == '\\' && path.Chars[1] == '\\' && path.Chars[2] == '?' &&
                    path.Chars[3] == '\\';
    if (!prefixed)
        return path;
    return NamePart{path.Chars + 4, path.Length - 4};
}

// Whether the full path name is the own path, whole or without its ".exe".
bool IsOwnPath(const char *name, std::size_t length, NamePart path)
{
    if (length != path.Length && length + 4 != path.Length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (Folded(static_cast<unsigned char>(name[i])) != Folded(path.Chars[i]))
            return false;
    const unsigned char *rest = path.Chars + length;
    return length == path.Length ||
           (rest[0] == '.' && Folded(rest[1]) == 'E' && Folded(rest[2]) == 'X' && Folded(rest[3]) == 'E');
}

char PrefixChars[FileNameCapacity];
char FullPathChars[FileNameCapacity];

// How many characters the start of line takes when, as the system resolves
// a name to its full path (doubled separators, "." and ".." folded away),
// it names the own path and a space, a tab or the end follows; 0 when no
// such start does. The shortest start first, as the system tries them.
std::size_t ResolvedName(const char *line, NamePart ownPath)
{
    NamePart path = WithoutLongPrefix(ownPath);
    if (path.Length == 0)
        return 0;
    for (std::size_t length = 0; length + 1 < sizeof PrefixChars; ++length) {
        if (length > 0 && EndsName(line[length])) {
            PrefixChars[length] = '\0';
            DWORD full = GetFullPathNameA(PrefixChars, sizeof FullPathChars, FullPathChars, nullptr);
            if (full > 0 && full < sizeof FullPathChars && IsOwnPath(FullPathChars, full, path))
                return length;
        }
        if (line[length] == '\0')
            return 0;
        PrefixChars[length] = line[length];
    }
    return 0;
}

}  // namespace

const char *CommandTail(const char *line, NamePart ownPath)
{
    const char *p = line;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"')
            ++p;
        return *p == '"' ? p + 1 : p;
    }
    // From the whole path to its file name alone: the longest name first.
    for (std::size_t from = 0; from < ownPath.Length; ++from) {
        if (from > 0 && !IsFolderSeparator(ownPath.Chars[from - 1]))
            continue;
        std::size_t length = MatchedName(line, ownPath, from);
        if (length > 0)
            return line + length;
    }
    if (std::size_t length = ResolvedName(line, ownPath); length > 0)
        return line + length;
    while (!EndsName(*p))
        ++p;
    return p;
}

void TakeArguments(int, char **)
{
    ClearArguments();
    FindOwnPath();
    const char *line = GetCommandLineA();
    if (line != nullptr)
        SplitIntoArguments(CommandTail(line, OwnPath()));
}

bool IsFolderSeparator(unsigned char c)
{
    return c == '\\' || c == '/';
}
