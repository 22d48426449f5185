// The command line and the own path on POSIX: the words of argv[1..], and
// argv[0] or what the kernel says we run.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Arguments.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "platform/BufferPlace.h"
#include "platform/CommandWords.h"

namespace {

// Only for what the kernel says: argv[0] is kept where it lies.
BBSPG_PLACED("buffers.own_path") char OwnPathChars[PATH_MAX];

// The own path, whole: argv[0] when it names a path, so that each name a
// program file is copied or linked under reads its own files; else what the
// kernel says we run. Empty when neither gives a path that fits.
void FindOwnPath(const char *argv0)
{
    if (argv0 != nullptr) {
        size_t length = strlen(argv0);
        // The "/" is looked for as the base path is found in it.
        if (length < sizeof OwnPathChars) {
            if (KeepOwnPath(argv0, length))
                return;
        } else if (memrchr(argv0, '/', length) != nullptr) {
            KeepOwnPath(argv0, 0);
            return;
        }
    }
    ssize_t length = readlink("/proc/self/exe", OwnPathChars, sizeof OwnPathChars);
    KeepOwnPath(OwnPathChars, length > 0 && static_cast<size_t>(length) < sizeof OwnPathChars
                                  ? static_cast<size_t>(length)
                                  : 0);
}

}  // namespace

void TakeArguments(int argc, char **argv)
{
    ClearArguments();
    FindOwnPath(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        SplitIntoArguments(argv[i]);
}

bool IsFolderSeparator(unsigned char c)
{
    return c == '/';
}
