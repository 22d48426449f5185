// Opening input files under their given name or its lower-case form.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/OpenFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Failure.h"
#include "platform/FileName.h"
#include "platform/SystemCalls.h"

namespace {

// Opens name; 0 or the errno of the failure.
int TryOpen(const Text255 &name, OpenedFile &file)
{
    char path[FileNameSize];
    if (!ToFileName(name, path))
        return ENOENT;
    int descriptor = SysOpen(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return EACCES;
    }
    file.Descriptor = descriptor;
    file.Size = status.st_size;
    return 0;
}

Text255 JoinName(const Text255 &prefix, const char *fixedName, bool lowerCase)
{
    Text255 name = prefix;
    for (const char *p = fixedName; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (lowerCase && c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c + ('a' - 'A'));
        TextAppendChar(name, c);
    }
    return name;
}

}  // namespace

int OpenInputFile(const Text255 &prefix, const char *fixedName, OpenedFile &file)
{
    Text255 name = JoinName(prefix, fixedName, false);
    int err = TryOpen(name, file);
    if (err == ENOENT) {
        // A lower-case file that exists but cannot be read is what the
        // sysop has to mend, not the missing upper-case name.
        Text255 lowerName = JoinName(prefix, fixedName, true);
        int lowerErr = TryOpen(lowerName, file);
        if (lowerErr != ENOENT) {
            err = lowerErr;
            name = lowerName;
        }
    }
    if (err == 0)
        return 0;
    char path[FileNameSize];
    if (!ToFileName(name, path))
        return ErrorFileNotFound;
    return OpenErrorNumber(err, path);
}

void CloseInputFile(OpenedFile &file)
{
    if (file.Descriptor >= 0)
        close(file.Descriptor);
    file.Descriptor = -1;
}
