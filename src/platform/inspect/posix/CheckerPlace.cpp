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
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return false;
    }
    file.Handle = descriptor;
    file.Size = static_cast<int64_t>(status.st_size);
    return true;
}

bool WorkingFolder(char *folder, std::size_t capacity)
{
    // getcwd gives a path that begins with "/" or fails; Linux may give
    // "(unreachable)..." for a folder outside the process's root.
    return getcwd(folder, capacity) != nullptr && folder[0] == '/';
}
