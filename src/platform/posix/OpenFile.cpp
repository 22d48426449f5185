// Opening and reading input files on POSIX, under their given name or its
// lower-case form.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/OpenFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CommandWords.h"
#include "platform/Failure.h"
#include "platform/SystemCalls.h"
#include "platform/posix/SystemErrors.h"
#include "text/Words.h"

namespace {

// Opens name; 0 or the errno of the failure.
int TryOpen(const FileName &name, OpenedFile &file)
{
    SystemHandle descriptor = SysOpen(name.Chars);
    if (descriptor < 0)
        return errno;
    struct stat status;
    if (fstat(static_cast<int>(descriptor), &status) != 0 || !S_ISREG(status.st_mode)) {
        close(static_cast<int>(descriptor));
        return EACCES;
    }
    file.Handle = descriptor;
    file.Size = status.st_size;
    return 0;
}

// Lowers the last count characters of name: its fixed part.
void LowerTail(FileName &name, size_t count)
{
    for (size_t i = name.Length - count; i < name.Length; ++i)
        name.Chars[i] = static_cast<char>(LowerAscii(static_cast<unsigned char>(name.Chars[i])));
}

}  // namespace

int OpenInputFileNamed(NamePart prefix, NamePart fixed, OpenedFile &file)
{
    // A path can be far longer than any stack frame of the program may be.
    FileName &name = OpenNameBuffer();
    file.Name = &name;
    int err = FormSystemName(name, prefix, fixed);
    if (err != 0)
        return err;
    err = TryOpen(name, file);
    if (err == ENOENT) {
        // A lower-case file that exists but cannot be read is what the
        // sysop has to mend, not the missing upper-case name. Both names
        // lie in the same folder, which is all the error number looks at.
        LowerTail(name, fixed.Length);
        int lowerErr = TryOpen(name, file);
        if (lowerErr != ENOENT)
            err = lowerErr;
        else
            FormFileName(name, prefix, fixed);
    }
    if (err == 0)
        return 0;
    return OpenErrorNumber(err, name.Chars);
}

int64_t ReadFileBytes(OpenedFile &file, void *buffer, size_t count)
{
    for (;;) {
        int64_t got = SysRead(file.Handle, buffer, count);
        if (got >= 0 || errno != EINTR)
            return got < 0 ? -1 : got;
    }
}

int64_t ReadFileBytesAt(OpenedFile &file, int64_t offset, void *buffer, size_t count)
{
    for (;;) {
        int64_t got = SysReadAt(file.Handle, buffer, count, offset);
        if (got >= 0 || errno != EINTR)
            return got < 0 ? -1 : got;
    }
}

void CloseInputFile(OpenedFile &file)
{
    if (file.Handle >= 0)
        close(static_cast<int>(file.Handle));
    file.Handle = -1;
}
