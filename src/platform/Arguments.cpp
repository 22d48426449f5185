// The arguments of the run: the words of the command line, kept as texts,
// and beside them the buffer in which the opens form their file names.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <limits.h>
#include <string.h>

#include "platform/BufferPlace.h"
#include "platform/CommandWords.h"

namespace {

// Together, so that the few bytes a run writes of each (the front of every
// word and of one name) lie in as few pages as can be. Braces: zero from the
// start, with nothing to run before main.
struct CommandLineStore {
    Text255 Words[KeptArguments];  // argument n is Words[n - 1]
    FileName Name;
};
// On a page of its own start, which the words and the name's front share.
BBSPG_PLACED("buffers.store") alignas(4096) CommandLineStore Store{};
int WordsOnCommandLine = 0;

// Code 32 or less; the closing NUL is one as well.
bool IsSeparator(unsigned char c)
{
    return c <= ' ';
}

void KeepWord(Text255 &word, const unsigned char *chars, size_t count)
{
    if (count > TextCapacity)
        count = TextCapacity;
    memcpy(word.Chars, chars, count);
    word.Length = static_cast<uint8_t>(count);
}

}  // namespace

// Only the words taken can be other than empty.
void ClearArguments()
{
    int kept = WordsOnCommandLine < KeptArguments ? WordsOnCommandLine : KeptArguments;
    for (int i = 0; i < kept; ++i)
        Store.Words[i].Length = 0;
    WordsOnCommandLine = 0;
}

void SplitIntoArguments(const char *text)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    for (;;) {
        while (IsSeparator(*p)) {
            if (*p == '\0')
                return;
            ++p;
        }
        const unsigned char *start = p;
        while (!IsSeparator(*p))
            ++p;
        if (WordsOnCommandLine < INT_MAX)
            ++WordsOnCommandLine;
        if (WordsOnCommandLine <= KeptArguments)
            KeepWord(Store.Words[WordsOnCommandLine - 1], start, static_cast<size_t>(p - start));
    }
}

const Text255 &Argument(int n)
{
    static const Text255 Empty{};
    if (n < 1 || n > KeptArguments)
        return Empty;
    return Store.Words[n - 1];
}

int ArgumentCount()
{
    return WordsOnCommandLine;
}

FileName &OpenNameBuffer()
{
    return Store.Name;
}
