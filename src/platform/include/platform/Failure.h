// The runtime error report that ends a run on any failure the program does
// not handle itself, and the codes that tell a sysop what failed.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

// The first group of the code location: which file the operation was on.
enum class FileKind : uint16_t {
    Configuration = 1,
    CommandFile = 2,
    SectionText = 3,
    UserFile = 4,
    StandardOutput = 5,
};

// The second group: what was done to it.
enum class Operation : uint16_t {
    Open = 1,
    Read = 2,
    RecordRead = 3,
    Write = 4,
};

// Error numbers of the report and the exit status.
inline constexpr int ErrorFileNotFound = 2;
inline constexpr int ErrorPathNotFound = 3;
inline constexpr int ErrorTooManyOpenFiles = 4;
inline constexpr int ErrorAccessDenied = 5;
inline constexpr int ErrorNotEnoughMemory = 8;
inline constexpr int ErrorBadProgramFormat = 11;
inline constexpr int ErrorShortRecord = 100;
inline constexpr int ErrorShortWrite = 101;
inline constexpr int ErrorReadFault = 161;

// The report line "Runtime error NNN at SSSS:OOOO." with its CR LF.
struct RuntimeErrorLine {
    char Chars[34];
    size_t Length = 0;  // CR LF included
};
RuntimeErrorLine FormRuntimeErrorLine(int number, FileKind file, Operation operation);

// Where the report goes. The program's own way, with no prefix: the report
// line goes to standard output behind what output is pending, and the error
// number is the status. A tool that runs the program's readers on files of
// its own (bbspg-check) gives a prefix: then the pending output is written
// first, the prefix and the line without its CR LF go to standard error,
// and the run ends with status.
struct RuntimeErrorTarget {
    const char *StandardErrorPrefix = nullptr;
    int Status = 0;
};
extern RuntimeErrorTarget RuntimeErrorsTo;

// Writes what output is pending, then the report line where RuntimeErrorsTo
// says, each tried once, and ends the run with its status.
[[noreturn]] void EndWithRuntimeError(int number, FileKind file, Operation operation);
