// Entry point of bbspg-check: its own arguments, then the check.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "check/Check.h"
#include "check/Report.h"
#include "platform/Failure.h"
#include "platform/Process.h"
#include "platform/ProgramArguments.h"
#include "version/Version.h"

namespace {

// Reads the check's own words up to --as, hands PROGRAM and the caller's words to the program's
// argument store, and ends with the status that RunCheck gives. The words are taken strictly from
// left to right, so the first wrong one decides the message. Wrong usage goes through
// EndWithUsage, which does not return. The process setup and the error routing come before the
// parsing, so that later failures already end in the check's own way.
const char Usage[] = "Usage: bbspg-check [--host fbb|linbpq|bpq32] PROGRAM [--as [CALL N FLAGS RECORD [WORDS...]]]\n";

// Printed directly behind Usage, hence the empty line at its start.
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
    "  --host bpq32    also what BPQ32 on Windows makes of it: its own folder,\n"
    "                  its RECORD of 0, its 5 seconds and its pipe of 4 KiB\n"
    "  --as CALL N FLAGS RECORD [WORDS...]\n"
    "                  what one caller gets, computed by the program's own code:\n"
    "                  the bytes of its output (\\r and \\n shown), the exit status\n"
    "                  and what the host does with it, the exception slot that\n"
    "                  decided, the layout and section number of its record; every\n"
    "                  word behind --as is the caller's, as the BBS passes them\n"
    "  --help          this text\n"
    "  --version       the version of bbspg that this check belongs to\n"
    "\n"
    "--host=fbb works as well; \"--\" ends the options, for a PROGRAM that begins\n"
    "with \"-\". A PROGRAM without \"/\" is taken as ./PROGRAM, as FBB starts it from\n"
    "its folder (on Windows a PROGRAM without an extension is PROGRAM.exe, as\n"
    "Windows finds it). The check never writes a file and never starts a program: a\n"
    "sub-program is named, with what the system would do with it, not run.\n"
    "Bytes of the files that are not printable are shown as \\xNN.\n"
    "\n"
    "Exit status: 0 nothing found, 1 warnings only, 2 the program would fail for\n"
    "every caller, 3 the check could not run (bad arguments, a failed read or\n"
    "write of the check itself, no child process for the program's run).\n";

[[noreturn]] void EndWithUsage(const char *problem, const char *word = nullptr)
{
    // Must come before the first Print: the switch affects only what follows, and nothing here
    // turns it back.
    PrintOnStandardError();
    Print("bbspg-check: ");
    Print(problem);
    if (word != nullptr) {
        Print(" ");
        // Quoting also escapes unprintable bytes, so a strange argument cannot disturb the
        // terminal.
        PrintQuoted(TextOf(word));
    }
    EndLine();
    // Usage brings its own line end, so no EndLine follows it.
    Print(Usage);
    Print("Try 'bbspg-check --help' for more.");
    EndLine();
    EndProcess(CheckFailedStatus);
}

// The value of --host: behind "=" in the same word, or the next word.
Host HostNamed(const char *value)
{
    // Null means that --host was the last word. An empty value, from "--host=", is not null and
    // gets the message at the end, which shows it as "".
    if (value == nullptr)
        EndWithUsage("--host needs fbb, linbpq or bpq32");
    if (std::strcmp(value, "fbb") == 0)
        return Host::Fbb;
    if (std::strcmp(value, "linbpq") == 0)
        return Host::Linbpq;
    if (std::strcmp(value, "bpq32") == 0)
        return Host::Bpq32;
    // No return is needed behind this, because EndWithUsage is declared noreturn.
    EndWithUsage("--host needs fbb, linbpq or bpq32, not", value);
}

}  // namespace

int main(int argc, char **argv)
{
    SetUpProcess();
    // The check's own reads and writes end it with a message on standard
    // error and its own status; the program's runs in its children keep
    // the program's way.
    RuntimeErrorsTo = {"bbspg-check: cannot go on: ", CheckFailedStatus};
    CheckRequest request;
    const char *program = nullptr;
    int at = 1;
    bool options = true;
    for (; at < argc; ++at) {
        const char *word = argv[at];
        if (options && std::strcmp(word, "--") == 0) {
            options = false;
        } else if (options && (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0)) {
            Print(Usage);
            Print(Help);
            EndRun(0);
        } else if (options && std::strcmp(word, "--version") == 0) {
            Print("bbspg-check (bbspg) ");
            Print(ProgramVersion);
            EndLine();
            EndRun(0);
        } else if (options && std::strcmp(word, "--host") == 0) {
            request.Target = HostNamed(at + 1 < argc ? argv[++at] : nullptr);
        } else if (options && std::strncmp(word, "--host=", 7) == 0) {
            request.Target = HostNamed(word + 7);
        } else if (options && std::strcmp(word, "--as") == 0) {
            if (program == nullptr)
                EndWithUsage("--as must follow PROGRAM");
            request.AsCaller = true;
            ++at;
            break;
        } else if (options && word[0] == '-' && word[1] != '\0') {
            EndWithUsage("unknown option", word);
        } else if (program == nullptr) {
            program = word;
        } else {
            EndWithUsage("only --as may follow PROGRAM, not", word);
        }
    }
    if (program == nullptr)
        EndWithUsage("no PROGRAM");
    // The program's own path, then the caller's words, all of them, as the
    // BBS would pass them.
    int first = request.AsCaller ? at - 1 : argc - 1;
    if (!TakeProgramArguments(program, argc - first, argv + first))
        EndWithUsage("PROGRAM is too long a name");
    EndRun(RunCheck(request));
}
