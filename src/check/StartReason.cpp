// What the system would do with a sub-program that it would not start, or
// may not, in the words of the report.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/StartReason.h"

#include "check/Report.h"
#include "platform/CheckedSystem.h"

namespace {

// The user the answer is for: on Windows the one who runs the check, whose
// rights are no number.
void PrintUser(const StartForecast &start)
{
    // Decides the wording by the system the check is for, so the callers can put the same phrase
    // into their sentences on both.
    if (CheckForWindows) {
        Print("the user who runs the check");
        return;
    }
    Print("user id ");
    PrintNumber(start.UserId);
}

// Writes a phrase that follows the file's name and leaves the line open, since the caller adds a
// remedy or what the caller of the program gets.
void PrintNameTrouble(const StartForecast &start)
{
    switch (TroubleOfName(start)) {
    case NameTrouble::NoFile:
        Print("does not exist");
        return;
    case NameTrouble::NoFolder:
        Print("lies in a folder that does not exist");
        return;
    case NameTrouble::FileForFolder:
        Print("has a file where its path needs a folder");
        return;
    case NameTrouble::PartTooLong:
        // The 255 bytes hold for one part between slashes, not for the whole path.
        Print(CheckForWindows ? "has a name longer than Windows takes"
                              : "has a name with a part longer than the system takes (255 bytes)");
        return;
    case NameTrouble::LinkLoop:
        Print("has a path with too many symbolic links");
        return;
    case NameTrouble::FolderDenied:
        // Passing through a folder needs the right to search it, which is apart from the right to
        // list it or to read the file inside.
        Print("lies in a folder that ");
        PrintUser(start);
        Print(" may not search");
        return;
    case NameTrouble::Other:
        Print("cannot be reached");
        return;
    }
}

}  // namespace

void PrintStartReason(const StartForecast &start)
{
    if (start.OfInterpreter) {
        Print(start.OfLoader ? "has a loader, " : "has an interpreter, ");
        PrintQuoted(TextOf(start.Interpreter));
        Print(", that ");
    }
    switch (start.Reason) {
    // LCOV_EXCL_START only a start that fails or may fail is told
    case StartReason::Starts:
        break;
    // LCOV_EXCL_STOP
    case StartReason::Unreadable:
        Print("may not be read by ");
        PrintUser(start);
        Print(", so the check cannot tell whether the system can load it");
        break;
    case StartReason::OtherHandler:
        Print("is no program file of this machine: the system may start it (the 32-bit form of this machine's, "
              "a handler of its own such as binfmt_misc) or refuse it, which the check cannot tell");
        break;
    case StartReason::Unresolved:
        PrintNameTrouble(start);
        break;
    case StartReason::NotAFile:
        Print("is no file (a folder, a device or a FIFO)");
        break;
    case StartReason::NotExecutable:
        Print("is not executable for ");
        PrintUser(start);
        break;
    case StartReason::NoInterpreter:
        Print("begins with a \"#!\" line that names no interpreter");
        break;
    case StartReason::UnknownFormat:
        Print(CheckForWindows ? "is no program file (.exe) that Windows loads"
                              : "is neither a program file nor a script that begins with \"#!\" (there is no shell)");
        break;
    case StartReason::OtherMachine:
        Print("is a program file of another machine, which this system cannot start");
        break;
    case StartReason::BadProgramFile:
        Print("is a program file that the system cannot load (cut short or malformed)");
        break;
    case StartReason::NotALoader:
        Print("is no whole program file of this machine, the only kind the system takes as a loader");
        break;
    case StartReason::Busy:
        Print("is open for writing (an upload or a copy that has not ended), and the system starts no file "
              "while it is written");
        break;
    case StartReason::MayBeBusy:
        Print("may be open for writing (an upload or a copy that has not ended), which the system would refuse: "
              "the check cannot tell for a file of another user before Linux 6.14");
        break;
    case StartReason::TooDeep:
        Print("runs through more interpreters of interpreters than the system follows");
        break;
    case StartReason::BatchFile:
        Print("is a batch file (.bat or .cmd), which the program never starts: only a command interpreter runs it, "
              "and the caller's words must never reach one");
        break;
    case StartReason::ReservedName:
        Print("has a name that Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with "
              "any extension)");
        break;
    case StartReason::ForbiddenName:
        Print("has a name with a character that Windows does not take in names (< > : \" | ? * or a control "
              "character)");
        break;
    }
}
