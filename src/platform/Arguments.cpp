// The arguments of the run and the program's own path.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

Text255 Arguments[KeptArguments + 1];
int WordsOnCommandLine = 0;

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

// argv[0] when it names a path, so that each name a program file is copied or
// linked under reads its own files; else what the kernel says we run.
Text255 FindOwnPath(const char *argv0)
{
    if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr)
        return TextOf(argv0);
    char target[TextCapacity + 1];
    ssize_t length = readlink("/proc/self/exe", target, sizeof target);
    if (length <= 0)
        return Text255{};
    return TextOfBytes(target, static_cast<std::size_t>(length));
}

}  // namespace

void TakeArguments(int argc, char **argv)
{
    for (Text255 &argument : Arguments)
        argument = Text255{};
    WordsOnCommandLine = 0;
    Arguments[0] = FindOwnPath(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        SplitIntoWords(argv[i]);
}

const Text255 &Argument(int n)
{
    static const Text255 Empty{};
    if (n < 0 || n > KeptArguments)
        return Empty;
    return Arguments[n];
}

int ArgumentCount()
{
    return WordsOnCommandLine;
}
