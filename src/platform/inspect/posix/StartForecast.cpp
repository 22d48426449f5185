// What Linux's execve would do with a program file, found without starting
// it: the name is resolved as execve resolves it, then the file is judged by
// the kernel's rules for scripts ("#!" and an interpreter within the first
// 256 bytes) and for program files (the ELF header, its program headers and
// the loader they name), as far as the check may read them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/StartForecast.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Failure.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/SystemErrors.h"

namespace {

// The kernel reads this much of a file to choose how to start it.
constexpr std::size_t HeadSize = 256;
// The files of a chain of scripts and interpreters that execve follows, the
// program file itself included, before it gives ELOOP; a program file's
// loader is not one of them.
constexpr int MostChainFiles = 6;

unsigned char Head[HeadSize];
// The file of the chain being judged: a loader's name may be as long as a
// path, far longer than the forecast keeps to show.
using ChainName = char[PATH_MAX];
ChainName Current;

struct Machine {
    bool Known = false;
    unsigned char Class = 0;
    unsigned char Data = 0;
    std::uint16_t Type = 0;
};

// The class, byte order and machine of a program file's header.
Machine MachineOf(const unsigned char *head, std::size_t got)
{
    Machine machine;
    if (got < sizeof(Elf32_Ehdr) || std::memcmp(head, ELFMAG, SELFMAG) != 0)
        return machine;
    machine.Known = true;
    machine.Class = head[EI_CLASS];
    machine.Data = head[EI_DATA];
    std::memcpy(&machine.Type, head + offsetof(Elf32_Ehdr, e_machine), sizeof machine.Type);
    return machine;
}

// The machine of the check itself: the programs it could start.
Machine OwnMachine()
{
    static unsigned char own[sizeof(Elf64_Ehdr)];
    int descriptor = open("/proc/self/exe", InputOpenFlags);
    if (descriptor < 0)
        return {};
    ssize_t got = pread(descriptor, own, sizeof own, 0);
    close(descriptor);
    return MachineOf(own, got < 0 ? 0 : static_cast<std::size_t>(got));
}

// Whether the kernel has handlers registered for other formats
// (binfmt_misc), which may take a file it cannot start itself.
bool OtherHandlersRegistered()
{
    int folder = open("/proc/sys/fs/binfmt_misc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    static unsigned char entries[4096];
    bool found = false;
    for (;;) {
        long got = syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (got <= 0)
            break;
        for (long at = 0; at < got && !found;) {
            // struct linux_dirent64: inode, offset, record length, type, name.
            std::uint16_t length;
            std::memcpy(&length, entries + at + 16, sizeof length);
            const char *name = reinterpret_cast<const char *>(entries + at + 19);
            found = std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
                    std::strcmp(name, "register") != 0 && std::strcmp(name, "status") != 0;
            at += length;
        }
        if (found)
            break;
    }
    close(folder);
    return found;
}

StartForecast Fails(StartReason reason, int err)
{
    StartForecast forecast;
    forecast.Reason = reason;
    forecast.Errno = err;
    return forecast;
}

StartForecast Tried(StartReason reason)
{
    StartForecast forecast;
    forecast.Reason = reason;
    return forecast;
}

// The name, the kind of file and the permission, as execve checks them
// before it reads a byte.
bool Openable(const char *path, StartForecast &forecast)
{
    struct stat status;
    if (stat(path, &status) != 0) {
        forecast = Fails(StartReason::Unresolved, errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        forecast = Fails(StartReason::NotAFile, EACCES);
        return false;
    }
    if (faccessat(AT_FDCWD, path, X_OK, AT_EACCESS) != 0) {
        forecast = Fails(StartReason::NotExecutable, errno == EACCES || errno == EPERM ? EACCES : errno);
        return false;
    }
    return true;
}

bool IsSpaceOrTab(unsigned char c)
{
    return c == ' ' || c == '\t';
}

// The interpreter of a "#!" line, as the kernel cuts it out of the head:
// the line ends at a line feed (or the head's end), blanks around it go, and
// the name ends at a blank or a NUL. False when no name is there.
bool InterpreterOf(std::size_t got, ChainName &name)
{
    std::size_t end = HeadSize - 1;
    const void *feed = std::memchr(Head, '\n', got < HeadSize ? got : HeadSize);
    std::size_t from = 2;
    while (from < end && IsSpaceOrTab(Head[from]))
        ++from;
    if (feed != nullptr) {
        end = static_cast<std::size_t>(static_cast<const unsigned char *>(feed) - Head);
    } else {
        // A name that runs to the end of the head is cut: the kernel
        // refuses it rather than start another program.
        std::size_t p = from;
        while (p < end && !IsSpaceOrTab(Head[p]) && Head[p] != '\0')
            ++p;
        if (from >= end || p == end)
            return false;
    }
    while (end > from && IsSpaceOrTab(Head[end - 1]))
        --end;
    std::size_t stop = from;
    while (stop < end && !IsSpaceOrTab(Head[stop]) && Head[stop] != '\0')
        ++stop;
    if (stop == from)
        return false;
    std::memcpy(name, Head + from, stop - from);
    name[stop - from] = '\0';
    return true;
}

// A program file: this machine's, whole enough to load, and its loader (the
// interpreter its program headers name) into name, empty when it has none.
StartForecast JudgeProgramFile(int descriptor, std::size_t got, ChainName &name)
{
    name[0] = '\0';
    Machine own = OwnMachine();
    Machine file = MachineOf(Head, got);
    if (!file.Known)
        return Fails(StartReason::BadProgramFile, ENOEXEC);
    // Another machine's program: a 64-bit kernel may run the 32-bit form of
    // its own, a registered handler (binfmt_misc) any, and where the check
    // itself runs under an emulator (qemu-user) the host's programs start as
    // they are; which of these holds, the check cannot tell.
    if (!own.Known || file.Class != own.Class || file.Data != own.Data || file.Type != own.Type)
        return Tried(StartReason::OtherHandler);
    bool wide = file.Class == ELFCLASS64;
    std::uint16_t type;
    std::memcpy(&type, Head + offsetof(Elf32_Ehdr, e_type), sizeof type);
    if (type != ET_EXEC && type != ET_DYN)
        return Fails(StartReason::BadProgramFile, ENOEXEC);
    if (wide && got < sizeof(Elf64_Ehdr))
        return Fails(StartReason::BadProgramFile, ENOEXEC);
    std::uint64_t headers;
    std::uint16_t entrySize;
    std::uint16_t entries;
    if (wide) {
        Elf64_Ehdr header;
        std::memcpy(&header, Head, sizeof header);
        headers = header.e_phoff;
        entrySize = header.e_phentsize;
        entries = header.e_phnum;
    } else {
        Elf32_Ehdr header;
        std::memcpy(&header, Head, sizeof header);
        headers = header.e_phoff;
        entrySize = header.e_phentsize;
        entries = header.e_phnum;
    }
    if (entrySize != (wide ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr)) || entries == 0)
        return Fails(StartReason::BadProgramFile, ENOEXEC);
    for (std::uint16_t i = 0; i < entries; ++i) {
        Elf64_Phdr entry;
        std::uint64_t at = headers + static_cast<std::uint64_t>(i) * entrySize;
        ssize_t read = pread(descriptor, &entry, entrySize, static_cast<off_t>(at));
        if (read != static_cast<ssize_t>(entrySize))
            return Fails(StartReason::BadProgramFile, EIO);
        std::uint64_t offset;
        std::uint64_t size;
        if (wide) {
            if (entry.p_type != PT_INTERP)
                continue;
            offset = entry.p_offset;
            size = entry.p_filesz;
        } else {
            Elf32_Phdr narrow;
            std::memcpy(&narrow, &entry, sizeof narrow);
            if (narrow.p_type != PT_INTERP)
                continue;
            offset = narrow.p_offset;
            size = narrow.p_filesz;
        }
        if (size < 2 || size > PATH_MAX)
            return Fails(StartReason::BadProgramFile, ENOEXEC);
        if (pread(descriptor, name, size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
            return Fails(StartReason::BadProgramFile, EIO);
        name[size - 1] = '\0';
        break;
    }
    return Tried(StartReason::Starts);
}

// The name of a file of the chain as the forecast keeps it to show: whole
// when it fits, else its start and "...".
void KeepShownName(char (&shown)[ForecastNameCapacity], const char *name)
{
    std::size_t length = std::strlen(name);
    if (length < sizeof shown) {
        std::memcpy(shown, name, length + 1);
        return;
    }
    std::size_t kept = sizeof shown - 4;
    std::memcpy(shown, name, kept);
    std::memcpy(shown + kept, "...", 4);
}

// One file of the chain: the sub-program itself, or an interpreter. Its
// verdict, and the next file to look at in next (empty for none).
StartForecast JudgeFile(const char *path, ChainName &next)
{
    next[0] = '\0';
    StartForecast forecast;
    if (!Openable(path, forecast))
        return forecast;
    int descriptor = open(path, InputOpenFlags);
    if (descriptor < 0)
        return Tried(StartReason::Unreadable);
    std::memset(Head, 0, sizeof Head);
    ssize_t read = pread(descriptor, Head, sizeof Head, 0);
    std::size_t got = read < 0 ? 0 : static_cast<std::size_t>(read);
    if (read < 0) {
        forecast = Tried(StartReason::Unreadable);
    } else if (got >= 2 && Head[0] == '#' && Head[1] == '!') {
        forecast = InterpreterOf(got, next) ? Tried(StartReason::Starts) : Fails(StartReason::NoInterpreter, ENOEXEC);
    } else if (got >= SELFMAG && std::memcmp(Head, ELFMAG, SELFMAG) == 0) {
        forecast = JudgeProgramFile(descriptor, got, next);
    } else {
        forecast = OtherHandlersRegistered() ? Tried(StartReason::OtherHandler)
                                             : Fails(StartReason::UnknownFormat, ENOEXEC);
    }
    close(descriptor);
    return forecast;
}

}  // namespace

StartForecast ForecastStart(const char *path)
{
    static ChainName next;
    StartForecast forecast = JudgeFile(path, next);
    int files = 1;
    while (forecast.Errno == 0 && forecast.Reason == StartReason::Starts && next[0] != '\0') {
        // Behind a program file comes its loader, which is started as it
        // is; behind a script its interpreter, judged like the script.
        bool loader = Head[0] == 0x7f;
        std::memcpy(Current, next, sizeof Current);
        if (!loader && ++files > MostChainFiles) {
            forecast = Fails(StartReason::TooDeep, ELOOP);
        } else {
            forecast = JudgeFile(Current, next);
            if (loader)
                next[0] = '\0';
        }
        forecast.OfInterpreter = true;
        KeepShownName(forecast.Interpreter, Current);
    }
    if (forecast.Errno != 0)
        forecast.ErrorNumber = SpawnErrorNumber(forecast.Errno, path);
    forecast.UserId = static_cast<long>(geteuid());
    return forecast;
}

NameTrouble TroubleOfName(const StartForecast &start)
{
    switch (start.Errno) {
    case ENOENT:
        return start.ErrorNumber == ErrorFileNotFound ? NameTrouble::NoFile : NameTrouble::NoFolder;
    case ENOTDIR:
        return NameTrouble::FileForFolder;
    case ENAMETOOLONG:
        return NameTrouble::PartTooLong;
    case ELOOP:
        return NameTrouble::LinkLoop;
    case EACCES:
        return NameTrouble::FolderDenied;
    default:
        return NameTrouble::Other;
    }
}
