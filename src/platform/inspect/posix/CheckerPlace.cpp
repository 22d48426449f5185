// The check's own executable and working folder on POSIX: /proc/self/exe
// and getcwd.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CheckerPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/PosixCalls.h"

bool OpenOwnExecutable(OpenedFile &file)
{
    int descriptor = open("/proc/self/exe", InputOpenFlags);
    if (descriptor < 0)
        return false;
    // A size that no file has when fstat cannot tell it: the check is then
    // taken for no file's copy.
    struct stat status;
    bool told = fstat(descriptor, &status) == 0;
    file.Handle = descriptor;
    file.Size = told ? static_cast<int64_t>(status.st_size) : -1;
    return true;
}

bool WorkingFolder(char *folder, std::size_t capacity)
{
    // getcwd gives a path that begins with "/" or fails; Linux may give
    // "(unreachable)..." for a folder outside the process's root.
    return getcwd(folder, capacity) != nullptr && folder[0] == '/';
}
