// The command line and the own path on POSIX: the words of argv[1..], and
// argv[0] or what the kernel says we run.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "platform/CommandWords.h"

namespace {

char OwnPathChars[PATH_MAX];
size_t OwnPathLength = 0;

// The own path, whole: argv[0] when it names a path, so that each name a
// program file is copied or linked under reads its own files; else what the
// kernel says we run. Empty when neither gives a path that fits.
void FindOwnPath(const char *argv0)
{
    OwnPathLength = 0;
    if (argv0 != nullptr && strchr(argv0, '/') != nullptr) {
        size_t length = strlen(argv0);
        if (length < sizeof OwnPathChars) {
            memcpy(OwnPathChars, argv0, length);
            OwnPathLength = length;
        }
        return;
    }
    ssize_t length = readlink("/proc/self/exe", OwnPathChars, sizeof OwnPathChars);
    if (length > 0 && static_cast<size_t>(length) < sizeof OwnPathChars)
        OwnPathLength = static_cast<size_t>(length);
}

}  // namespace

void TakeArguments(int argc, char **argv)
{
    ClearArguments();
    FindOwnPath(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        SplitIntoArguments(argv[i]);
}

NamePart OwnPath()
{
    return {reinterpret_cast<const unsigned char *>(OwnPathChars), OwnPathLength};
}

bool IsFolderSeparator(unsigned char c)
{
    return c == '/';
}
