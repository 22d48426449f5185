// Sub-programs, started with posix_spawn and waited for.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SubProcess.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/Failure.h"
#include "platform/FileName.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "platform/SystemCalls.h"

extern char **environ;

namespace {

// The command text is arguments 1 to 4 joined by spaces, and no argument
// holds a space.
constexpr int MostWords = 4;

// Cuts words[] out of text in place: each space becomes a NUL.
int SplitAtSpaces(char *text, char *words[], int most)
{
    int count = 0;
    char *p = text;
    while (*p != '\0' && count < most) {
        while (*p == ' ')
            *p++ = '\0';
        if (*p == '\0')
            break;
        words[count++] = p;
        while (*p != '\0' && *p != ' ')
            ++p;
    }
    return count;
}

int StatusOf(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return WEXITSTATUS(waitStatus);
}

}  // namespace

int RunProgramFile(const Text255 &path, const Text255 &commandText, int &exitStatus)
{
    char file[FileNameSize];
    char words[FileNameSize];
    if (!ToFileName(path, file))
        return ErrorFileNotFound;
    if (!ToFileName(commandText, words))
        return ErrorFileNotFound;

    // The path and the words go to the kernel as they are: no shell, no
    // search path, no quoting, so nothing a caller sends in its callsign or
    // values can become a command, an option or a different program.
    char *argv[MostWords + 2];
    argv[0] = file;
    int count = SplitAtSpaces(words, argv + 1, MostWords);
    argv[count + 1] = nullptr;

    // This program ignores SIGPIPE and SIGXFSZ; the sub-program gets the
    // defaults back.
    posix_spawnattr_t attributes;
    sigset_t defaults;
    posix_spawnattr_init(&attributes);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // A BBS that ignores SIGCHLD would pass that on, and the kernel would then
    // reap the sub-program by itself and leave no exit status to wait for.
    SetDisposition(SIGCHLD, SIG_DFL);
    FlushOutput();
    pid_t child = 0;
    int err = SysSpawn(&child, file, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (err != 0)
        return SpawnErrorNumber(err, file);

    int waitStatus = 0;
    for (;;) {
        pid_t ended = SysWait(child, &waitStatus);
        if (ended == child)
            break;
        if (ended < 0 && errno == EINTR)
            continue;
        // The child cannot be waited for: nothing is known of how it ended.
        exitStatus = 0;
        return 0;
    }
    exitStatus = StatusOf(waitStatus);
    return 0;
}
