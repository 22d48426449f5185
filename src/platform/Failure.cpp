// The runtime error report and the mapping of system errors to its numbers.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Failure.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "platform/Output.h"
#include "platform/Process.h"

namespace {

void PutDecimal3(char *at, int number)
{
    at[0] = static_cast<char>('0' + number / 100 % 10);
    at[1] = static_cast<char>('0' + number / 10 % 10);
    at[2] = static_cast<char>('0' + number % 10);
}

void PutHex4(char *at, unsigned value)
{
    static const char Digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        at[i] = Digits[value & 0xFu];
        value >>= 4;
    }
}

// ENOENT means "file not found" only when the folder part of the name exists.
bool FolderOfPathExists(const char *path)
{
    static char folder[PATH_MAX];
    const char *slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return true;
    std::size_t length = static_cast<std::size_t>(slash - path) + 1;
    if (length >= sizeof folder)
        return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    struct stat status;
    return stat(folder, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void EndWithRuntimeError(int number, FileKind file, Operation operation)
{
    char line[] = "Runtime error 000 at 0000:0000.\r\n";
    PutDecimal3(line + 14, number);
    PutHex4(line + 21, static_cast<unsigned>(file));
    PutHex4(line + 26, static_cast<unsigned>(operation));
    WriteFinalBytes(line, sizeof line - 1);
    ExitProcess(number);
}

int OpenErrorNumber(int err, const char *path)
{
    switch (err) {
    case ENOENT:
        return FolderOfPathExists(path) ? ErrorFileNotFound : ErrorPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ErrorPathNotFound;
    case EMFILE:
    case ENFILE:
        return ErrorTooManyOpenFiles;
    default:
        return ErrorAccessDenied;
    }
}

int SpawnErrorNumber(int err, const char *path)
{
    if (err == ENOMEM)
        return ErrorNotEnoughMemory;
    if (err == ENOEXEC)
        return ErrorBadProgramFormat;
    return OpenErrorNumber(err, path);
}
