// A sub-program on POSIX, started by execve in this process, so that it ends
// with whatever ends this program: a host that kills the program leaves
// nothing of the sub-program behind to hold the caller's pipe open.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/SubProcess.h"

#include <errno.h>
#include <signal.h>
#include <string.h>

#include "platform/BufferPlace.h"
#include "platform/Failure.h"
#include "platform/FileName.h"
#include "platform/Output.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/Signals.h"
#include "platform/posix/SystemErrors.h"

extern char **environ;

namespace {

BBSPG_PLACED("buffers.program_path") FileName Path;
char Words[SubProgramArguments][TextCapacity + 1];

}  // namespace

int StartProgramInPlace(const Text255 &folder, const Text255 &name,
                        const Text255 *const (&arguments)[SubProgramArguments])
{
    FileName &path = Path;
    if (int err = FormSystemName(path, PartOf(folder), PartOf(name)); err != 0)
        return err;

    // The path and the words go to the kernel as they are: no shell, no
    // search path, no quoting, so nothing a caller sends in its callsign or
    // values can become a command, an option or a different program.
    char *argv[SubProgramArguments + 2];
    argv[0] = path.Chars;
    for (int i = 0; i < SubProgramArguments; ++i) {
        const Text255 &word = *arguments[i];
        memcpy(Words[i], word.Chars, word.Length);
        Words[i][word.Length] = '\0';
        argv[i + 1] = Words[i];
    }
    argv[SubProgramArguments + 1] = nullptr;

    FlushOutput();
    sigset_t blocked;
    HandSignalsBack(blocked);
    SysExec(path.Chars, argv, environ);
    int err = errno;
    TakeSignalsAgain(blocked);
    return SpawnErrorNumber(err, path.Chars);
}
