// Process start-up and exit.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Process.h"

#include <csignal>
#include <unistd.h>

#include "platform/Output.h"

void SetDisposition(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void StartProcess()
{
    // A closed pipe and a file-size limit on the output file both make a
    // failed write (status 101) instead of killing the program.
    SetDisposition(SIGPIPE, SIG_IGN);
    SetDisposition(SIGXFSZ, SIG_IGN);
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
