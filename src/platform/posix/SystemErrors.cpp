// The mapping of errno values to the error numbers of the report.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/SystemErrors.h"

#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/BufferPlace.h"
#include "platform/Failure.h"
#include "platform/FileName.h"

static_assert(FileNameCapacity == PATH_MAX, "file names are as long as the kernel takes them");

namespace {

// ENOENT means "file not found" only when the folder part of the name exists.
bool FolderOfPathExists(const char *path)
{
    BBSPG_PLACED("buffers.folder") static char folder[PATH_MAX];
    const char *slash = strrchr(path, '/');
    if (slash == nullptr)
        return true;
    size_t length = static_cast<size_t>(slash - path) + 1;
    if (length >= sizeof folder)
        return false;  // LCOV_EXCL_LINE every name handed to the system is shorter than PATH_MAX, its folder too
    memcpy(folder, path, length);
    folder[length] = '\0';
    struct stat status;
    return stat(folder, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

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
