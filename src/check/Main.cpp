// Entry point of bbspg-check: its own arguments, then the check.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "check/Check.h"
#include "check/Report.h"
#include "platform/Arguments.h"
#include "platform/FileName.h"
#include "platform/Process.h"

namespace {

constexpr int BadArguments = 3;
constexpr int MostProgramWords = 64;

const char Usage[] = "Usage: bbspg-check [--host fbb|linbpq] PROGRAM [--as CALL N FLAGS RECORD [WORDS...]]\n";

const char Help[] =
    "\n"
    "Shows how bbspg, started by the BBS as PROGRAM (the link or copy of it in the\n"
    "BBS's program folder, by the path the BBS starts it with), reads its setup:\n"
    "the settings and exception slots of its configuration, the files it opens,\n"
    "and each thing that keeps the setup from working, one finding a line:\n"
    "\n"
    "  FILE:LINE: error|warning: what it is, and how to mend it\n"
    "\n"
    "An error makes the program fail for every caller (a configuration message, a\n"
    "file the run mode needs); a warning concerns some callers or some lines.\n"
    "\n"
    "  --host fbb      also what the FBB BBS makes of the setup: its $ and %\n"
    "                  macros, its 300 bytes of commands after status 3\n"
    "  --host linbpq   also what LinBPQ makes of it: its base folder, output shown\n"
    "                  as text, its 64 KiB pipe, CR LF seen as two line ends\n"
    "  --as CALL N FLAGS RECORD [WORDS...]\n"
    "                  what one caller gets, computed by the program's own code:\n"
    "                  the bytes of its output (\\r and \\n shown), the exit status\n"
    "                  and what the host does with it, the exception slot that\n"
    "                  decided, the layout and section number of its record\n"
    "  --help          this text\n"
    "\n"
    "A PROGRAM without \"/\" is taken as ./PROGRAM, as FBB starts it from its folder.\n"
    "The check never writes a file and never starts a program: a sub-program is\n"
    "named, not run.\n"
    "\n"
    "Exit status: 0 nothing found, 1 warnings only, 2 the program would fail for\n"
    "every caller, 3 the check could not run (bad arguments).\n";

char ProgramPath[FileNameCapacity];
char *ProgramWords[MostProgramWords + 1];

[[noreturn]] void EndWithUsage(const char *problem)
{
    Print("bbspg-check: ");
    Print(problem);
    EndLine();
    Print(Usage);
    EndRun(BadArguments);
}

}  // namespace

int main(int argc, char **argv)
{
    SetUpProcess();
    CheckRequest request;
    int at = 1;
    for (; at < argc && argv[at][0] == '-'; ++at) {
        if (std::strcmp(argv[at], "--help") == 0 || std::strcmp(argv[at], "-h") == 0) {
            Print(Usage);
            Print(Help);
            EndRun(0);
        }
        if (std::strcmp(argv[at], "--host") != 0)
            EndWithUsage("unknown option");
        if (++at == argc)
            EndWithUsage("--host needs fbb or linbpq");
        if (std::strcmp(argv[at], "fbb") == 0)
            request.Target = Host::Fbb;
        else if (std::strcmp(argv[at], "linbpq") == 0)
            request.Target = Host::Linbpq;
        else
            EndWithUsage("--host needs fbb or linbpq");
    }
    if (at == argc)
        EndWithUsage("no PROGRAM");
    const char *program = argv[at++];
    const char *front = std::strchr(program, '/') == nullptr ? "./" : "";
    if (std::strlen(front) + std::strlen(program) >= sizeof ProgramPath)
        EndWithUsage("PROGRAM is too long a name");
    std::strcpy(ProgramPath, front);
    std::strcat(ProgramPath, program);

    int words = 0;
    ProgramWords[words++] = ProgramPath;
    if (at < argc) {
        if (std::strcmp(argv[at], "--as") != 0)
            EndWithUsage("only --as may follow PROGRAM");
        request.AsCaller = true;
        ++at;
        if (argc - at < 4)
            EndWithUsage("--as needs CALL N FLAGS RECORD");
        for (; at < argc && words < MostProgramWords; ++at)
            ProgramWords[words++] = argv[at];
    }
    ProgramWords[words] = nullptr;
    TakeArguments(words, ProgramWords);
    EndRun(RunCheck(request));
}
