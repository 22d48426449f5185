// bbspg-new's needs of the system on Windows: the module's own path, files
// made with CREATE_NEW, the program copied (CopyFileA) and its copy held
// against it byte for byte, and the check started by CreateProcessA. The
// error numbers are the system's codes of GetLastError.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/MakerSystem.h"

#include <windows.h>

#include <cstring>

namespace {

// A path with a file name behind it, as FindFirstFileA's pattern needs.
char Pattern[MAX_PATH + 3];

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows names are the same in any case.
bool SameName(const char *one, const char *other, std::size_t length)
{
    for (std::size_t at = 0; at < length; ++at) {
        if (Lower(one[at]) != Lower(other[at]))
            return false;
    }
    return true;
}

HANDLE OpenToRead(const char *path)
{
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The size of an open file on disk, or -1 for anything else (a pipe, a
// device).
long long DiskFileSize(HANDLE file)
{
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))
        return -1;
    return size.QuadPart;
}

// Reads up to count bytes, fewer only at the file's end; the count read, or
// -1 on an error.
long ReadUpTo(HANDLE file, char *buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        DWORD got = 0;
        if (!ReadFile(file, buffer + done, static_cast<DWORD>(count - done), &got, nullptr))
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<long>(done);
}

// Appends word to a command line so that the started program's C runtime
// reads it back whole: in quotes, each quote and the backslashes in front
// of one escaped.
bool AppendArgument(char *line, std::size_t &length, std::size_t capacity, const char *word)
{
    auto append = [&](char c) {
        if (length + 1 >= capacity)
            return false;
        line[length++] = c;
        line[length] = '\0';
        return true;
    };
    if (!append(' ') || !append('"'))
        return false;
    std::size_t backslashes = 0;
    for (const char *at = word; *at != '\0'; ++at) {
        if (*at == '\\') {
            ++backslashes;
            continue;
        }
        for (std::size_t count = *at == '"' ? 2 * backslashes + 1 : backslashes; count > 0; --count) {
            if (!append('\\'))
                return false;
        }
        backslashes = 0;
        if (!append(*at))
            return false;
    }
    for (std::size_t count = 2 * backslashes; count > 0; --count) {
        if (!append('\\'))
            return false;
    }
    return append('"');
}

}  // namespace

bool OwnFolder(char *folder, std::size_t capacity)
{
    DWORD length = GetModuleFileNameA(nullptr, folder, static_cast<DWORD>(capacity));
    if (length == 0 || length >= capacity)
        return false;
    // The system gives the module's path in full: it holds a "\".
    *std::strrchr(folder, '\\') = '\0';
    return true;
}

bool FullPath(const char *path)
{
    if (path[0] == '\\' || path[0] == '/')
        return true;
    bool drive = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    return drive && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

bool CurrentFolder(char *folder, std::size_t capacity)
{
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(capacity), folder);
    if (length == 0 || length >= capacity)
        return false;
    // A drive's root comes with its "\", any other folder without one.
    if (folder[length - 1] == '\\')
        folder[length - 1] = '\0';
    return true;
}

bool OtherEntryEndingIn(const char *folder, const char *ending, const char *except)
{
    std::size_t folderLength = std::strlen(folder);
    if (folderLength + 3 > sizeof Pattern)
        return false;
    std::memcpy(Pattern, folder, folderLength);
    std::memcpy(Pattern + folderLength, "\\*", 3);
    WIN32_FIND_DATAA entry;
    HANDLE entries = FindFirstFileA(Pattern, &entry);
    if (entries == INVALID_HANDLE_VALUE)
        return false;
    std::size_t endingLength = std::strlen(ending);
    std::size_t exceptLength = std::strlen(except);
    bool found = false;
    do {
        std::size_t length = std::strlen(entry.cFileName);
        bool ends = length > endingLength && SameName(entry.cFileName + length - endingLength, ending, endingLength);
        bool excepted = length == exceptLength && SameName(entry.cFileName, except, length);
        if (ends && !excepted)
            found = true;
    } while (FindNextFileA(entries, &entry));
    FindClose(entries);
    return found;
}

long ReadSmallFile(const char *path, char *buffer, std::size_t capacity, int &error)
{
    if (FolderAt(path)) {
        error = ERROR_DIRECTORY;
        return -1;
    }
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        return -1;
    }
    // Only a file on disk: a pipe or a device would hold the read.
    if (DiskFileSize(file) < 0) {
        CloseHandle(file);
        error = ERROR_ACCESS_DENIED;
        return -1;
    }
    long count = ReadUpTo(file, buffer, capacity);
    if (count < 0)
        error = static_cast<int>(GetLastError());
    CloseHandle(file);
    return count;
}

bool SomethingAt(const char *path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool FolderAt(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int MakeFolder(const char *path)
{
    return CreateDirectoryA(path, nullptr) ? 0 : static_cast<int>(GetLastError());
}

int WriteNewFile(const char *path, const char *bytes, std::size_t count)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    std::size_t done = 0;
    while (done < count) {
        DWORD wrote = 0;
        if (!WriteFile(file, bytes + done, static_cast<DWORD>(count - done), &wrote, nullptr) || wrote == 0) {
            int error = static_cast<int>(GetLastError());
            CloseHandle(file);
            DeleteFileA(path);
            return error != 0 ? error : ERROR_WRITE_FAULT;
        }
        done += wrote;
    }
    if (!CloseHandle(file)) {
        int error = static_cast<int>(GetLastError());
        DeleteFileA(path);
        return error;
    }
    return 0;
}

// BPQ32 starts a PG as a program file of its own: a copy, since a link
// needs a right that a sysop's account seldom has.
int MakeLink(const char *target, const char *path)
{
    return CopyFileA(target, path, TRUE) ? 0 : static_cast<int>(GetLastError());
}

bool FileHolds(const char *path, const char *bytes, std::size_t count)
{
    if (FolderAt(path))
        return false;
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (DiskFileSize(file) != static_cast<long long>(count)) {
        CloseHandle(file);
        return false;
    }
    // Compared a block at a time, so that any size of file can be held
    // against what bbspg-new would write.
    static char block[4096];
    std::size_t done = 0;
    bool same = true;
    while (same && done < count) {
        std::size_t want = count - done < sizeof block ? count - done : sizeof block;
        long got = ReadUpTo(file, block, want);
        same = got == static_cast<long>(want) && std::memcmp(block, bytes + done, want) == 0;
        done += want;
    }
    CloseHandle(file);
    return same;
}

// The copy is the program's when it holds the program's bytes, whatever
// its name and times.
bool LinkLeadsTo(const char *path, const char *target)
{
    if (FolderAt(path) || FolderAt(target))
        return false;
    HANDLE copy = OpenToRead(path);
    if (copy == INVALID_HANDLE_VALUE)
        return false;
    HANDLE program = OpenToRead(target);
    if (program == INVALID_HANDLE_VALUE) {
        CloseHandle(copy);
        return false;
    }
    long long size = DiskFileSize(copy);
    bool same = size >= 0 && size == DiskFileSize(program);
    static char copyBlock[4096];
    static char programBlock[4096];
    long long done = 0;
    while (same && done < size) {
        long got = ReadUpTo(copy, copyBlock, sizeof copyBlock);
        same = got > 0 && ReadUpTo(program, programBlock, static_cast<std::size_t>(got)) == got &&
               std::memcmp(copyBlock, programBlock, static_cast<std::size_t>(got)) == 0;
        done += got > 0 ? got : 0;
    }
    CloseHandle(program);
    CloseHandle(copy);
    return same;
}

int RemoveEntry(const char *path)
{
    return DeleteFileA(path) ? 0 : static_cast<int>(GetLastError());
}

const char *ErrorText(int error)
{
    static char text[256];
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(error),
                       MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    if (length == 0) {
        std::strcpy(text, "system error");
        return text;
    }
    // The system's text ends its sentence and its line; the output goes on.
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.' || text[length - 1] == ' '))
        text[--length] = '\0';
    return text;
}

int RunInFolder(const char *folder, const char *program, const char *const *words)
{
    // The program's path quoted as it is, and its words behind it; the path
    // is the application name, so no search path and no extension is tried.
    static char line[4 * MAX_PATH + 64];
    std::size_t length = 0;
    line[0] = '\0';
    if (!AppendArgument(line, length, sizeof line, program))
        return -1;
    for (const char *const *word = words + 1; *word != nullptr; ++word) {
        if (!AppendArgument(line, length, sizeof line, *word))
            return -1;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    // The first word of line starts with a space: the C runtime skips it.
    if (!CreateProcessA(program, line + 1, nullptr, nullptr, TRUE, 0, nullptr, folder, &startup, &started))
        return -1;
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    bool told = GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    return told ? static_cast<int>(code & 0xFF) : -1;
}
