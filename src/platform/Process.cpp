// Process start-up and exit.
#include "platform/Process.h"

#include <csignal>
#include <unistd.h>

#include "platform/Output.h"

namespace {

void SetDisposition(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void StartProcess()
{
    // A closed pipe and a file-size limit on the output file both make a
    // failed write (status 101) instead of killing the program.
    SetDisposition(SIGPIPE, SIG_IGN);
    SetDisposition(SIGXFSZ, SIG_IGN);
    // A BBS that ignores SIGCHLD would pass that on, and the kernel would then
    // reap a sub-program by itself and leave no exit status to wait for.
    SetDisposition(SIGCHLD, SIG_DFL);
}

void EndRun(int status)
{
    FlushOutput();
    ExitProcess(status);
}

void ExitProcess(int status)
{
    _exit(status & 0xFF);
}
