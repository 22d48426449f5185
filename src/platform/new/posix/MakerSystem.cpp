// bbspg-new's needs of the system on POSIX: /proc/self/exe, open with
// O_EXCL, symlink and readlink, unlink, fork and execv.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/MakerSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool OwnFolder(char *folder, std::size_t capacity)
{
    ssize_t length = readlink("/proc/self/exe", folder, capacity);
    if (length <= 0 || static_cast<std::size_t>(length) >= capacity)
        return false;  // LCOV_EXCL_LINE only without /proc, or for a path longer than the buffer
    folder[length] = '\0';
    // The kernel gives the path in full: it holds a "/".
    *std::strrchr(folder, '/') = '\0';
    if (folder[0] == '\0')
        std::strcpy(folder, "/");  // LCOV_EXCL_LINE bbspg-new in the root folder
    return true;
}

bool FullPath(const char *path)
{
    return path[0] == '/';
}

bool CurrentFolder(char *folder, std::size_t capacity)
{
    return getcwd(folder, capacity) != nullptr && folder[0] == '/';
}

bool OtherEntryEndingIn(const char *folder, const char *ending, const char *except)
{
    DIR *entries = opendir(folder);
    if (entries == nullptr)
        return false;
    std::size_t endingLength = std::strlen(ending);
    bool found = false;
    while (const dirent *entry = readdir(entries)) {
        std::size_t length = std::strlen(entry->d_name);
        if (length > endingLength && std::strcmp(entry->d_name + length - endingLength, ending) == 0 &&
            std::strcmp(entry->d_name, except) != 0)
            found = true;
    }
    closedir(entries);
    return found;
}

long ReadSmallFile(const char *path, char *buffer, std::size_t capacity, int &error)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    // Only a regular file: a FIFO or a device would hold the read.
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        error = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
        return -1;
    }
    std::size_t count = 0;
    while (count < capacity) {
        ssize_t got = read(descriptor, buffer + count, capacity - count);
        if (got < 0 && errno == EINTR)
            continue;  // LCOV_EXCL_LINE no handler of bbspg-new interrupts it
        if (got < 0) {
            // LCOV_EXCL_START a read of a regular file just opened fails only on an I/O error
            error = errno;
            close(descriptor);
            return -1;
            // LCOV_EXCL_STOP
        }
        if (got == 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    close(descriptor);
    return static_cast<long>(count);
}

bool SomethingAt(const char *path)
{
    struct stat status;
    return lstat(path, &status) == 0;
}

bool FolderAt(const char *path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

int MakeFolder(const char *path)
{
    return mkdir(path, 0755) == 0 ? 0 : errno;
}

int WriteNewFile(const char *path, const char *bytes, std::size_t count)
{
    int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return errno;
    std::size_t done = 0;
    while (done < count) {
        ssize_t wrote = write(descriptor, bytes + done, count - done);
        if (wrote < 0 && errno == EINTR)
            continue;  // LCOV_EXCL_LINE no handler of bbspg-new interrupts it
        if (wrote <= 0) {
            // LCOV_EXCL_START a write to a new file fails only on a full disk or a quota
            int error = wrote < 0 ? errno : EIO;
            close(descriptor);
            unlink(path);
            return error;
            // LCOV_EXCL_STOP
        }
        done += static_cast<std::size_t>(wrote);
    }
    // A network file system may tell a failed write only at the close.
    if (close(descriptor) != 0) {
        int error = errno;  // LCOV_EXCL_LINE a local file's close does not fail
        unlink(path);       // LCOV_EXCL_LINE as above
        return error;       // LCOV_EXCL_LINE as above
    }
    return 0;
}

int MakeLink(const char *target, const char *path)
{
    return symlink(target, path) == 0 ? 0 : errno;
}

bool FileHolds(const char *path, const char *bytes, std::size_t count)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) != count) {
        close(descriptor);
        return false;
    }
    // Compared a block at a time, so that any size of file can be held
    // against what bbspg-new would write.
    static char block[4096];
    std::size_t done = 0;
    bool same = true;
    while (same && done < count) {
        std::size_t want = count - done < sizeof block ? count - done : sizeof block;
        ssize_t got = read(descriptor, block, want);
        if (got < 0 && errno == EINTR)
            continue;
        same = got > 0 && std::memcmp(block, bytes + done, static_cast<std::size_t>(got)) == 0;
        done += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    char extra;
    same = same && read(descriptor, &extra, 1) == 0;
    close(descriptor);
    return same;
}

bool LinkLeadsTo(const char *path, const char *target)
{
    static char text[4096];
    ssize_t length = readlink(path, text, sizeof text);
    return length >= 0 && static_cast<std::size_t>(length) == std::strlen(target) &&
           std::memcmp(text, target, static_cast<std::size_t>(length)) == 0;
}

int RemoveEntry(const char *path)
{
    return unlink(path) == 0 ? 0 : errno;
}

const char *ErrorText(int error)
{
    return std::strerror(error);
}

int RunInFolder(const char *folder, const char *program, const char *const *words)
{
    // A pipe that the exec closes: a byte in it says that the child never
    // became the program.
    int failed[2];
    if (pipe2(failed, O_CLOEXEC) != 0)
        return -1;  // LCOV_EXCL_LINE only at the limit of open files
    pid_t child = fork();
    if (child < 0) {
        // LCOV_EXCL_START fork fails only at the limit of processes
        close(failed[0]);
        close(failed[1]);
        return -1;
        // LCOV_EXCL_STOP
    }
    if (child == 0) {
        close(failed[0]);
        if (chdir(folder) == 0)
            execve(program, const_cast<char *const *>(words), environ);
        char byte = 1;
        (void)!write(failed[1], &byte, 1);
        _exit(1);
    }
    close(failed[1]);
    char byte = 0;
    ssize_t told;
    do {
        told = read(failed[0], &byte, 1);
    } while (told < 0 && errno == EINTR);
    close(failed[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;  // LCOV_EXCL_LINE the child is bbspg-new's own
    }
    return told == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
