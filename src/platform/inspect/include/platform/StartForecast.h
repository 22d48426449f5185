// What the system would do with a program file it were asked to start,
// decided without starting it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

// Why the system would start a program file, or would not.
enum class StartReason {
    Starts,          // a program file of this machine, or a script whose interpreter starts
    Unreadable,      // executable, but the check may not read it to see what it is
    OtherHandler,    // no program file of this machine: a handler the system knows may take it
    Unresolved,      // the name leads to no file: Errno tells why
    NotAFile,        // a folder, a device, a FIFO
    NotExecutable,   // no execute permission for this user, or on a noexec mount
    NoInterpreter,   // a "#!" line that names no interpreter
    UnknownFormat,   // neither a program file nor a script that begins with "#!"
    BadProgramFile,  // a program file the system cannot load: cut short or malformed
    NotALoader,      // a program file's loader that is no program file of this machine (a script, say)
    Busy,            // open for writing (an upload, a copy), which the system does not start
    MayBeBusy,       // may be open for writing, which the check cannot tell: the system would refuse it then
    OtherMachine,    // Windows: a program file of a machine that the system does not run
    TooDeep,         // interpreters of interpreters, more than the system follows
    BatchFile,       // Windows: a .bat or .cmd file, which the program never starts
    ReservedName,    // Windows: a device name such as CON or AUX.txt, no file
    ForbiddenName,   // Windows: a name with a character Windows does not take in names
};

// What keeps a name from leading to a file (StartReason::Unresolved),
// whatever the system's own code for it.
enum class NameTrouble { NoFile, NoFolder, FileForFolder, PartTooLong, LinkLoop, FolderDenied, Other };

inline constexpr std::size_t ForecastNameCapacity = 256;

struct StartForecast {
    StartReason Reason = StartReason::Starts;
    int Errno = 0;                  // what the start fails with (POSIX: errno; Windows: the
                                    // code of GetLastError); 0: the system goes on with it
    bool OfInterpreter = false;     // the reason is the interpreter's or the loader's, not the file's
    bool OfLoader = false;          // that file is the program file's loader, not a script's interpreter
    // That interpreter or loader, when OfInterpreter; a name of more than 255
    // bytes is kept cut, ending in "...".
    char Interpreter[ForecastNameCapacity] = {};
    int ErrorNumber = 0;            // Errno as the program reports it (0: none)
    long UserId = 0;                // the user the answer is for: the one who runs the check
};

// What execve would do with path, decided by the system's own rules: the
// folders of the name and the length of its parts, execute permission for
// this process's user, the "#!" line and its interpreter, the program file's
// header and its loader. Nothing is started.
// On Windows: what CreateProcessA would do with path as the application
// name, by the rules of the names Windows takes and of the program files it
// loads, and the program's own rule for batch files.
StartForecast ForecastStart(const char *path);

// Why a name that the forecast found unresolved leads to no file.
NameTrouble TroubleOfName(const StartForecast &start);
