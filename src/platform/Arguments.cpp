// The arguments of the run: the words of the command line, kept as texts.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <limits.h>

#include "platform/CommandWords.h"

namespace {

Text255 Arguments[KeptArguments + 1];  // [0] is unused: see OwnPath
int WordsOnCommandLine = 0;

bool IsSeparator(unsigned char c)
{
    return c <= ' ';
}

}  // namespace

void ClearArguments()
{
    for (Text255 &argument : Arguments)
        argument.Length = 0;
    WordsOnCommandLine = 0;
}

void SplitIntoArguments(const char *text)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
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
            Arguments[WordsOnCommandLine] = TextOfBytes(start, static_cast<size_t>(p - start));
    }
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
