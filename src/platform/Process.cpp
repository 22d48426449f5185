// Process start-up and exit.
#include "platform/Process.h"

#include <csignal>
#include <unistd.h>

#include "platform/Output.h"

void StartProcess()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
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
