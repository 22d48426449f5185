// What bbspg-check asks of the system beyond what the program does: the
// arguments of the program as the BBS would start it, what the system would
// do with a program file it were asked to start, one state of a file to tell
// whether it changed, and a run of the program's own code in a child process
// whose output is caught.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/FileName.h"
#include "platform/OpenFile.h"

// True in the check for Windows, whose advice names Windows' own ways.
extern const bool CheckForWindows;

// Takes the arguments of the program started by the BBS under the name
// program, with argv[1..] the caller's words (argv[0] is a slot that may be
// overwritten): on POSIX the program's argv, program taken as ./program when
// it holds no "/"; on Windows the own path the system would give the program
// (its full path, ".exe" added to a name without an extension) and the
// command tail of the words joined by spaces. False when the name is too long.
bool TakeProgramArguments(const char *program, int argc, char **argv);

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
    char Interpreter[ForecastNameCapacity] = {};  // that interpreter or loader, when OfInterpreter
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

// One state of a file: a file replaced, rewritten or touched gets another.
struct FileState {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0;  // nanoseconds
    std::int64_t Changed = 0;
};

FileState StateOfFile(const FileName &name);
// The state of the file that is open, whatever its name leads to now.
FileState StateOfOpenFile(const OpenedFile &file);
bool SameState(const FileState &a, const FileState &b);

// The run of a child process that shares this one's memory as it was.
struct Capture {
    int Child = -1;
    int Output = -1;  // the read end of the child's standard output
    int Report = -1;  // the read end of what the child sends with SendReport
};

// Pending output must be written first. Returns true in the child, whose
// standard output then goes to the parent, and false in the parent; false
// with Child -1 when no child could be made.
bool SplitForCapture(Capture &capture);

// In the child: sends bytes to the parent beside the output.
void SendReport(const void *bytes, std::size_t count);

struct CaptureResult {
    std::size_t OutputKept = 0;   // bytes of the output in the buffer
    std::int64_t OutputTotal = 0; // bytes the child wrote in all
    std::size_t ReportGot = 0;    // bytes of the report received
    int Status = -1;              // exit status, or 128 + N after signal N
};

// In the parent: reads the child's output (keeping what fits into output)
// and its report until both end, then waits for the child.
CaptureResult CollectCapture(Capture &capture, unsigned char *output, std::size_t outputCapacity, void *report,
                             std::size_t reportCapacity);
