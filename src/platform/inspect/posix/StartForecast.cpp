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
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Failure.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/SystemErrors.h"
#include "text/Numbers.h"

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
// Whether the file judged last names a file to judge behind it (an empty
// name is one: the kernel looks it up as the current folder).
bool NextNamed = false;

struct Machine {
    bool Known = false;
    unsigned char Class = 0;
    unsigned char Data = 0;
    std::uint16_t Type = 0;
};
// The machine of the program file of the chain, which its loader must share.
Machine ProgramMachine;
// Whether the sub-program itself is open for writing, when the check cannot
// tell: the file a sysop uploads or copies. Its interpreters and loaders are
// the system's, which an update replaces under their names rather than
// writes in place.
bool SubProgramWritingUnknown = false;

// Where a program file's header puts its program headers.
struct HeaderTable {
    std::uint64_t Offset = 0;
    std::uint16_t EntrySize = 0;
    std::uint16_t Entries = 0;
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

// execveat's flag (Linux 6.14 on) for the kernel's verdict on a file,
// found as execve finds it, without starting it; an older kernel refuses
// the flag (EINVAL).
constexpr int ExecCheckFlag = 0x10000;
char *const NoWords[] = {nullptr};

// Whether the kernel answers execveat with ExecCheckFlag: asked of an empty
// file in memory, which passes the check but which no kernel could start,
// so that the question itself starts nothing where the flag is unknown.
bool KernelChecksExec()
{
    static int answered = -1;
    if (answered >= 0)
        return answered == 1;
    answered = 0;
    int memory = static_cast<int>(syscall(SYS_memfd_create, "bbspg-check", MFD_CLOEXEC));
    if (memory < 0)
        return false;
    // Through a descriptor of its own that only reads: the kernel refuses
    // a file that any descriptor may write.
    static char self[32] = "/proc/self/fd/";
    std::size_t at = std::strlen(self);
    Text255 digits = IntToText(memory);
    std::memcpy(self + at, digits.Chars, digits.Length);
    self[at + digits.Length] = '\0';
    int empty = open(self, O_RDONLY | O_CLOEXEC);
    close(memory);
    if (empty < 0)
        return false;
    answered = syscall(SYS_execveat, empty, "", NoWords, NoWords, AT_EMPTY_PATH | ExecCheckFlag) == 0 ? 1 : 0;
    close(empty);
    return answered == 1;
}

enum class Writing { No, Yes, Unknown };

// Whether a file is open for writing, which execve refuses (ETXTBSY): the
// kernel's own verdict where it gives one; else a read lease, which the
// kernel grants only on a file that nobody has open for writing, by the
// same count, and only to the file's owner or root.
Writing OpenForWriting(const char *path)
{
    if (KernelChecksExec()) {
        char *const words[] = {const_cast<char *>(path), nullptr};
        bool busy = syscall(SYS_execveat, AT_FDCWD, path, words, NoWords, ExecCheckFlag) != 0 && errno == ETXTBSY;
        return busy ? Writing::Yes : Writing::No;
    }
    int descriptor = open(path, InputOpenFlags);
    if (descriptor < 0)
        return Writing::Unknown;
    // A writer that opens the file while the lease is held would send the
    // holder SIGIO, whose default ends it; the lease goes at once.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGIO, &ignore, &before);
    Writing answer = Writing::Unknown;
    if (fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0) {
        answer = Writing::No;
        fcntl(descriptor, F_SETLEASE, F_UNLCK);
    } else if (errno == EAGAIN) {
        answer = Writing::Yes;
    }
    close(descriptor);
    sigaction(SIGIO, &before, nullptr);
    return answer;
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

// The interpreter of a "#!" line, cut out of the head as the kernel cuts
// it. The line ends at its first line feed, looked for up to the first NUL
// (a short file is padded with NULs); without one, the head's last byte
// ends it, and the name must stop at a blank or a NUL within the head, that
// last byte included, else it may be cut and the kernel starts nothing.
// Blanks around the line go; the name ends at a blank or a NUL. False when
// the line names nothing; an empty name (a NUL behind the blanks) is true.
bool InterpreterOf(ChainName &name)
{
    std::size_t end = 0;
    while (end < HeadSize && Head[end] != '\n' && Head[end] != '\0')
        ++end;
    if (end == HeadSize || Head[end] != '\n') {
        std::size_t first = 2;
        while (first < HeadSize && IsSpaceOrTab(Head[first]))
            ++first;
        std::size_t stop = first;
        while (stop < HeadSize && !IsSpaceOrTab(Head[stop]) && Head[stop] != '\0')
            ++stop;
        if (stop == HeadSize)
            return false;
        end = HeadSize - 1;
    }
    while (IsSpaceOrTab(Head[end - 1]))
        --end;
    std::size_t from = 2;
    while (from < end && IsSpaceOrTab(Head[from]))
        ++from;
    if (from >= end)
        return false;
    std::size_t stop = from;
    while (stop < end && !IsSpaceOrTab(Head[stop]) && Head[stop] != '\0')
        ++stop;
    std::memcpy(name, Head + from, stop - from);
    name[stop - from] = '\0';
    return true;
}

// The program header table that the header in Head names.
HeaderTable HeaderTableOf(bool wide)
{
    HeaderTable table;
    if (wide) {
        Elf64_Ehdr header;
        std::memcpy(&header, Head, sizeof header);
        table.Offset = header.e_phoff;
        table.EntrySize = header.e_phentsize;
        table.Entries = header.e_phnum;
    } else {
        Elf32_Ehdr header;
        std::memcpy(&header, Head, sizeof header);
        table.Offset = header.e_phoff;
        table.EntrySize = header.e_phentsize;
        table.Entries = header.e_phnum;
    }
    return table;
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
    ProgramMachine = file;
    bool wide = file.Class == ELFCLASS64;
    std::uint16_t type;
    std::memcpy(&type, Head + offsetof(Elf32_Ehdr, e_type), sizeof type);
    if (type != ET_EXEC && type != ET_DYN)
        return Fails(StartReason::BadProgramFile, ENOEXEC);
    if (wide && got < sizeof(Elf64_Ehdr))
        return Fails(StartReason::BadProgramFile, ENOEXEC);
    HeaderTable table = HeaderTableOf(wide);
    std::uint64_t headers = table.Offset;
    std::uint16_t entrySize = table.EntrySize;
    std::uint16_t entries = table.Entries;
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
        if (name[size - 1] != '\0')
            return Fails(StartReason::BadProgramFile, ENOEXEC);
        NextNamed = true;
        break;
    }
    return Tried(StartReason::Starts);
}

// The header and the program headers of a program file's loader, as the
// kernel checks them before it lets go of the program that asked for it:
// a program file of the program file's machine, whose program headers the
// kernel can read whole. A script is none: no "#!" line is read there. What
// the loader does once started (a loader of the wrong class is taken for
// one of the right one, and soon ends by a signal) the check cannot tell.
StartForecast JudgeLoaderHeaders(int descriptor)
{
    bool wide = ProgramMachine.Class == ELFCLASS64;
    std::size_t size = wide ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
    std::memset(Head, 0, sizeof Head);
    ssize_t got = pread(descriptor, Head, size, 0);
    if (got < 0)
        return Tried(StartReason::Unreadable);
    // Shorter than a header: the kernel's read of it fails.
    if (static_cast<std::size_t>(got) < size)
        return Fails(StartReason::NotALoader, EIO);
    // The kernel reads the loader's header in the layout of the program
    // file's own class and looks at its magic and its machine alone: a class
    // or byte-order byte that says otherwise it takes no notice of.
    Machine loader = MachineOf(Head, size);
    if (!loader.Known || loader.Type != ProgramMachine.Type)
        return Fails(StartReason::NotALoader, ELIBBAD);
    HeaderTable table = HeaderTableOf(wide);
    std::uint64_t bytes = static_cast<std::uint64_t>(table.EntrySize) * table.Entries;
    // The kernel reads the whole table at once, at most a page of it.
    std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    struct stat status;
    if (table.EntrySize != (wide ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr)) || bytes == 0 || bytes > page ||
        fstat(descriptor, &status) != 0 || table.Offset > static_cast<std::uint64_t>(status.st_size) ||
        bytes > static_cast<std::uint64_t>(status.st_size) - table.Offset)
        return Fails(StartReason::NotALoader, ELIBBAD);
    return Tried(StartReason::Starts);
}

// A program file's loader: reached, started and read as the kernel opens
// it, then judged by its headers.
StartForecast JudgeLoader(const char *path)
{
    StartForecast forecast;
    // An empty name is looked up as the current folder.
    if (path[0] == '\0')
        return Fails(StartReason::NotAFile, EACCES);
    if (!Openable(path, forecast))
        return forecast;
    if (OpenForWriting(path) == Writing::Yes)
        return Fails(StartReason::Busy, ETXTBSY);
    int descriptor = open(path, InputOpenFlags);
    if (descriptor < 0)
        return Tried(StartReason::Unreadable);
    forecast = JudgeLoaderHeaders(descriptor);
    close(descriptor);
    return forecast;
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
// verdict, and the next file to look at in next when NextNamed.
StartForecast JudgeFile(const char *path, ChainName &next, bool subProgram)
{
    next[0] = '\0';
    NextNamed = false;
    StartForecast forecast;
    if (!Openable(path, forecast))
        return forecast;
    Writing writing = OpenForWriting(path);
    if (writing == Writing::Yes)
        return Fails(StartReason::Busy, ETXTBSY);
    if (subProgram)
        SubProgramWritingUnknown = writing == Writing::Unknown;
    int descriptor = open(path, InputOpenFlags);
    if (descriptor < 0)
        return Tried(StartReason::Unreadable);
    std::memset(Head, 0, sizeof Head);
    ssize_t read = pread(descriptor, Head, sizeof Head, 0);
    std::size_t got = read < 0 ? 0 : static_cast<std::size_t>(read);
    if (read < 0) {
        forecast = Tried(StartReason::Unreadable);
    } else if (got >= 2 && Head[0] == '#' && Head[1] == '!') {
        if (!InterpreterOf(next))
            forecast = Fails(StartReason::NoInterpreter, ENOEXEC);
        else if (next[0] == '\0')
            // An empty name, looked up as the current folder.
            forecast = Fails(StartReason::NoInterpreter, EACCES);
        else
            NextNamed = true;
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
    SubProgramWritingUnknown = false;
    StartForecast forecast = JudgeFile(path, next, true);
    int files = 1;
    while (forecast.Errno == 0 && forecast.Reason == StartReason::Starts && NextNamed) {
        // Behind a program file comes its loader, which is judged by the
        // rules for loaders; behind a script its interpreter, judged like
        // the script.
        bool loader = Head[0] == 0x7f;
        std::memcpy(Current, next, sizeof Current);
        if (loader) {
            forecast = JudgeLoader(Current);
            forecast.OfLoader = true;
            NextNamed = false;
        } else if (++files > MostChainFiles) {
            forecast = Fails(StartReason::TooDeep, ELOOP);
        } else {
            forecast = JudgeFile(Current, next, false);
        }
        forecast.OfInterpreter = true;
        KeepShownName(forecast.Interpreter, Current);
    }
    if (forecast.Errno == 0 && forecast.Reason == StartReason::Starts && SubProgramWritingUnknown)
        forecast = Tried(StartReason::MayBeBusy);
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
