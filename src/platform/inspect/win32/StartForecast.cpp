// What CreateProcessA would do with a sub-program, found without starting
// it: the program's own refusal of batch files, the names Windows does not
// take (characters it forbids, the device names it keeps), the name resolved
// as the system resolves it, the right to run it, and the program file's
// headers (MZ, PE, its machine and kind) as the loader judges them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/StartForecast.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/StartCall.h"
#include "platform/win32/SystemErrors.h"
#include "text/Words.h"

namespace {

StartForecast Fails(StartReason reason, DWORD code)
{
    StartForecast forecast;
    forecast.Reason = reason;
    forecast.Errno = static_cast<int>(code);
    return forecast;
}

StartForecast Tried(StartReason reason)
{
    StartForecast forecast;
    forecast.Reason = reason;
    return forecast;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char Upper(char c)
{
    return static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
}

// Where the names of path begin: behind a drive ("C:") or the "\\?\" of a
// long path.
std::size_t NamesStart(const char *path)
{
    if (std::strncmp(path, "\\\\?\\", 4) == 0)
        return 4;
    bool letter = Upper(path[0]) >= 'A' && Upper(path[0]) <= 'Z';
    return letter && path[1] == ':' ? 2 : 0;
}

// A character that Windows takes in no file name.
bool Forbidden(const char *path)
{
    for (const char *p = path + NamesStart(path); *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || std::strchr("<>:\"|?*", c) != nullptr)
            return true;
    }
    return false;
}

// A device name that Windows keeps in every folder, whatever extension
// follows it: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (and the
// superscript digits), CONIN$, CONOUT$.
bool Reserved(const char *path)
{
    const char *name = path;
    for (const char *p = path; *p != '\0'; ++p)
        if (IsSeparator(*p) || (p == path + 1 && *p == ':'))
            name = p + 1;
    std::size_t stem = 0;
    while (name[stem] != '\0' && name[stem] != '.' && name[stem] != ':')
        ++stem;
    while (stem > 0 && name[stem - 1] == ' ')
        --stem;
    char upper[8] = {};
    if (stem == 0 || stem > 7)
        return false;
    for (std::size_t i = 0; i < stem; ++i)
        upper[i] = Upper(name[i]);
    static const char *const Devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char *device : Devices)
        if (std::strcmp(upper, device) == 0)
            return true;
    if (stem != 4 || (std::strncmp(upper, "COM", 3) != 0 && std::strncmp(upper, "LPT", 3) != 0))
        return false;
    unsigned char digit = static_cast<unsigned char>(upper[3]);
    return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// The machines whose programs this Windows runs: its own (that of the
// check's own file), and 32-bit x86 beside x86-64.
bool MachineRuns(WORD machine)
{
    const unsigned char *own = reinterpret_cast<const unsigned char *>(GetModuleHandleA(nullptr));
    LONG at = 0;
    std::memcpy(&at, own + offsetof(IMAGE_DOS_HEADER, e_lfanew), sizeof at);
    WORD mine = 0;
    std::memcpy(&mine, own + at + 4 + offsetof(IMAGE_FILE_HEADER, Machine), sizeof mine);
    return machine == mine || (mine == IMAGE_FILE_MACHINE_AMD64 && machine == IMAGE_FILE_MACHINE_I386);
}

bool ReadAt(HANDLE file, void *into, DWORD count, DWORD offset)
{
    OVERLAPPED at = {};
    at.Offset = offset;
    DWORD got = 0;
    return ReadFile(file, into, count, &got, &at) && got == count;
}

// The program file's headers as the loader reads them first.
StartForecast JudgeProgramFile(HANDLE file)
{
    IMAGE_DOS_HEADER dos = {};
    if (!ReadAt(file, &dos, sizeof dos, 0) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
        char mark[2] = {};
        if (ReadAt(file, mark, sizeof mark, 0) && mark[0] == 'M' && mark[1] == 'Z')
            return Fails(StartReason::BadProgramFile, ERROR_BAD_EXE_FORMAT);
        return Fails(StartReason::UnknownFormat, ERROR_BAD_EXE_FORMAT);
    }
    DWORD signature = 0;
    IMAGE_FILE_HEADER header = {};
    WORD magic = 0;
    DWORD at = static_cast<DWORD>(dos.e_lfanew);
    if (dos.e_lfanew < 0 || !ReadAt(file, &signature, sizeof signature, at) || signature != IMAGE_NT_SIGNATURE ||
        !ReadAt(file, &header, sizeof header, at + 4) ||
        !ReadAt(file, &magic, sizeof magic, at + 4 + static_cast<DWORD>(sizeof header)))
        return Fails(StartReason::BadProgramFile, ERROR_BAD_EXE_FORMAT);
    if (!MachineRuns(header.Machine))
        return Fails(StartReason::OtherMachine, ERROR_BAD_EXE_FORMAT);
    bool image = (header.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) != 0;
    bool library = (header.Characteristics & IMAGE_FILE_DLL) != 0;
    bool knownMagic = magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC || magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    if (!image || library || !knownMagic)
        return Fails(StartReason::BadProgramFile, ERROR_BAD_EXE_FORMAT);
    // The loader maps the headers and each section's bytes from the file: a
    // file cut short has not all of them.
    LARGE_INTEGER size = {};
    DWORD optional = at + 4 + static_cast<DWORD>(sizeof header);
    DWORD headersSize = 0;
    if (!GetFileSizeEx(file, &size) ||
        !ReadAt(file, &headersSize, sizeof headersSize, optional + offsetof(IMAGE_OPTIONAL_HEADER32, SizeOfHeaders)) ||
        headersSize > size.QuadPart)
        return Fails(StartReason::BadProgramFile, ERROR_BAD_EXE_FORMAT);
    DWORD sections = optional + header.SizeOfOptionalHeader;
    for (WORD i = 0; i < header.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section = {};
        if (!ReadAt(file, &section, sizeof section, sections + i * static_cast<DWORD>(sizeof section)) ||
            static_cast<LONGLONG>(section.PointerToRawData) + section.SizeOfRawData > size.QuadPart)
            return Fails(StartReason::BadProgramFile, ERROR_BAD_EXE_FORMAT);
    }
    return Tried(StartReason::Starts);
}

}  // namespace

StartForecast ForecastStart(const char *path)
{
    StartForecast forecast;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (Forbidden(path)) {
        forecast = Fails(StartReason::ForbiddenName, ERROR_INVALID_NAME);
    } else if (Reserved(path)) {
        forecast = Fails(StartReason::ReservedName, ERROR_ACCESS_DENIED);
    } else if ((attributes = GetFileAttributesA(path)) == INVALID_FILE_ATTRIBUTES) {
        forecast = Fails(StartReason::Unresolved, GetLastError());
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        forecast = Fails(StartReason::NotAFile, ERROR_ACCESS_DENIED);
    } else if (IsBatchFileName(path)) {
        forecast = Fails(StartReason::BatchFile, ERROR_BAD_FORMAT);
    } else {
        HANDLE run = CreateFileA(path, FILE_EXECUTE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD refused = run == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (run != INVALID_HANDLE_VALUE)
            CloseHandle(run);
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (refused == ERROR_ACCESS_DENIED) {
            forecast = Fails(StartReason::NotExecutable, ERROR_ACCESS_DENIED);
        } else if (file == INVALID_HANDLE_VALUE) {
            forecast = Tried(StartReason::Unreadable);
        } else {
            forecast = JudgeProgramFile(file);
        }
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    if (forecast.Errno != 0)
        forecast.ErrorNumber = StartErrorNumber(static_cast<unsigned long>(forecast.Errno));
    return forecast;
}

NameTrouble TroubleOfName(const StartForecast &start)
{
    switch (start.Errno) {
    case ERROR_FILE_NOT_FOUND:
        return NameTrouble::NoFile;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return NameTrouble::NoFolder;
    case ERROR_DIRECTORY:
        return NameTrouble::FileForFolder;
    case ERROR_FILENAME_EXCED_RANGE:
        return NameTrouble::PartTooLong;
    case ERROR_CANT_RESOLVE_FILENAME:
        return NameTrouble::LinkLoop;
    case ERROR_ACCESS_DENIED:
        return NameTrouble::FolderDenied;
    default:
        return NameTrouble::Other;
    }
}
