// The arguments of the run, the program's own path and the name its files
// are formed from.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

Text255 Arguments[KeptArguments + 1];  // [0] is unused: see OwnPath
int WordsOnCommandLine = 0;
char OwnPath[PATH_MAX];
std::size_t OwnPathLength = 0;

bool IsSeparator(unsigned char c)
{
    return c <= ' ';
}

void SplitIntoWords(const char *element)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(element);
    while (*p != '\0') {
        while (*p != '\0' && IsSeparator(*p))
            ++p;
        if (*p == '\0')
            return;
        const unsigned char *start = p;
        while (*p != '\0' && !IsSeparator(*p))
            ++p;
        if (WordsOnCommandLine < INT_MAX)
            ++WordsOnCommandLine;
        if (WordsOnCommandLine <= KeptArguments)
            Arguments[WordsOnCommandLine] = TextOfBytes(start, static_cast<std::size_t>(p - start));
    }
}

// The own path, whole: argv[0] when it names a path, so that each name a
// program file is copied or linked under reads its own files; else what the
// kernel says we run. Empty when neither gives a path that fits.
void FindOwnPath(const char *argv0)
{
    OwnPathLength = 0;
    if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr) {
        std::size_t length = std::strlen(argv0);
        if (length < sizeof OwnPath) {
            std::memcpy(OwnPath, argv0, length);
            OwnPathLength = length;
        }
        return;
    }
    ssize_t length = readlink("/proc/self/exe", OwnPath, sizeof OwnPath);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof OwnPath)
        OwnPathLength = static_cast<std::size_t>(length);
}

}  // namespace

void TakeArguments(int argc, char **argv)
{
    for (Text255 &argument : Arguments)
        argument = Text255{};
    WordsOnCommandLine = 0;
    FindOwnPath(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        SplitIntoWords(argv[i]);
}

const Text255 &Argument(int n)
{
    static const Text255 Empty{};
    if (n < 1 || n > KeptArguments)
        return Empty;
    return Arguments[n];
}

int ArgumentCount()
{
    return WordsOnCommandLine;
}

NamePart BasePath()
{
    const unsigned char *path = reinterpret_cast<const unsigned char *>(OwnPath);
    std::size_t nameStart = 0;
    std::size_t lastDot = 0;  // 0: none; a dot at the name's start is none
    for (std::size_t i = 0; i < OwnPathLength; ++i) {
        if (path[i] == '/') {
            nameStart = i + 1;
            lastDot = 0;
        } else if (path[i] == '.' && i > nameStart) {
            lastDot = i;
        }
    }
    return {path, lastDot == 0 ? OwnPathLength : lastDot};
}
