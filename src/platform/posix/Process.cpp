// Process start-up and exit on POSIX, and the signals around a sub-program.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Process.h"

#include <unistd.h>

#include "platform/posix/Signals.h"

namespace {

struct sigaction SigchldFound;
// Zero from the start, an empty mask and no flags, so that a change sets
// the handler alone.
struct sigaction Disposition;

// Sets the signal's handler; the one it had goes into found when given.
void SetDisposition(int signalNumber, void (*handler)(int), struct sigaction *found = nullptr)
{
    Disposition.sa_handler = handler;
    sigaction(signalNumber, &Disposition, found);
}

}  // namespace

void SetUpProcess()
{
    // A closed pipe and a file-size limit on the output file both make a
    // failed write (status 101) instead of killing the program.
    SetDisposition(SIGPIPE, SIG_IGN);
    SetDisposition(SIGXFSZ, SIG_IGN);
}

void HandSignalsBack(sigset_t &blocked)
{
    SetDisposition(SIGPIPE, SIG_DFL);
    SetDisposition(SIGXFSZ, SIG_DFL);
    // An ignored SIGCHLD would make the kernel reap the sub-program's own
    // children by itself and leave it no exit status to wait for.
    SetDisposition(SIGCHLD, SIG_DFL, &SigchldFound);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, &blocked);
}

void TakeSignalsAgain(const sigset_t &blocked)
{
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    sigaction(SIGCHLD, &SigchldFound, nullptr);
    SetUpProcess();
}

void EndProcess(int status)
{
    _exit(status & 0xFF);
}
