// What the file that PROGRAM names is: this version of the program, another
// version of it, the check itself, a script, or another program, told by
// its bytes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdint>
#include <cstring>

#include "check/Report.h"
#include "check/Setup.h"
#include "platform/CheckerPlace.h"
#include "platform/OpenFile.h"
#include "version/Version.h"

namespace {

// How PROGRAM's file is told: read in blocks, up to a bound far beyond the
// front part of the program's largest build, where its version line lies.
constexpr std::size_t ProgramBlockBytes = 64 * 1024;
constexpr std::int64_t ProgramBytesLooked = 4 * 1024 * 1024;
// The head read for a "#!" line, as the system reads it.
constexpr std::size_t ProgramHeadBytes = 256;
// The longest version taken from a version line, its NUL included.
constexpr std::size_t VersionCapacity = 32;
// The words of the program's version line ("\n", the name, the word, the
// version, a NUL), compared one by one and never joined in the check's own
// file: a link to the check is not taken for the program.
const char VersionLineName[] = "bbspg";
const char VersionLineWord[] = " version ";
constexpr std::size_t VersionLineFront = 1 + sizeof VersionLineName - 1 + sizeof VersionLineWord - 1;
// A line that begins this near the end of a block is looked at again with
// the next block behind it.
constexpr std::size_t ProgramCarryBytes = VersionLineFront + VersionCapacity;

unsigned char ProgramBytes[ProgramCarryBytes + ProgramBlockBytes];
unsigned char OwnBytes[ProgramBlockBytes];

enum class ProgramKind { ThisVersion, OtherVersion, Check, Script, Other, Unreadable };

struct ProgramLook {
    ProgramKind Kind = ProgramKind::Other;
    char Version[VersionCapacity] = {};                // OtherVersion
    unsigned char Interpreter[ProgramHeadBytes] = {};  // Script
    std::size_t InterpreterLength = 0;
};
ProgramLook Look;

// The version of a version line whose line feed is bytes[at], into version;
// false when none begins there.
bool VersionLineAt(const unsigned char *bytes, std::size_t length, std::size_t at, char (&version)[VersionCapacity])
{
    std::size_t word = at + sizeof VersionLineName;
    std::size_t from = at + VersionLineFront;
    if (from >= length || std::memcmp(bytes + at + 1, VersionLineName, sizeof VersionLineName - 1) != 0 ||
        std::memcmp(bytes + word, VersionLineWord, sizeof VersionLineWord - 1) != 0)
        return false;
    std::size_t count = 0;
    while (from + count < length && count < VersionCapacity - 1 && bytes[from + count] > ' ' &&
           bytes[from + count] < 127)
        ++count;
    bool whole = count > 0 && from + count < length && bytes[from + count] == '\0';
    if (whole) {
        std::memcpy(version, bytes + from, count);
        version[count] = '\0';
    }
    return whole;
}

// The version of the first version line in the file's first bytes; false
// when there is none or a read fails.
bool FindVersionLine(OpenedFile &file, char (&version)[VersionCapacity])
{
    std::size_t kept = 0;
    std::int64_t offset = 0;
    for (;;) {
        std::int64_t got =
            offset < ProgramBytesLooked ? ReadFileBytesAt(file, offset, ProgramBytes + kept, ProgramBlockBytes) : 0;
        if (got < 0)
            return false;
        bool last = got == 0;
        std::size_t length = kept + static_cast<std::size_t>(got);
        std::size_t looked = last ? length : length > ProgramCarryBytes ? length - ProgramCarryBytes : 0;
        for (std::size_t at = 0; at < looked; ++at) {
            const void *feed = std::memchr(ProgramBytes + at, '\n', looked - at);
            if (feed == nullptr)
                break;
            at = static_cast<std::size_t>(static_cast<const unsigned char *>(feed) - ProgramBytes);
            if (VersionLineAt(ProgramBytes, length, at, version))
                return true;
        }
        if (last)
            return false;
        std::memmove(ProgramBytes, ProgramBytes + looked, length - looked);
        kept = length - looked;
        offset += got;
    }
}

// Whether the file holds the same bytes as the check's own executable: a
// link to the check or a copy of it.
bool SameAsTheCheck(OpenedFile &file)
{
    OpenedFile own;
    if (!OpenOwnExecutable(own))
        return false;
    bool same = own.Size == file.Size;
    for (std::int64_t offset = 0; same && offset < own.Size;) {
        std::int64_t got = ReadFileBytesAt(own, offset, OwnBytes, sizeof OwnBytes);
        same = got > 0 && ReadFileBytesAt(file, offset, ProgramBytes, static_cast<std::size_t>(got)) == got &&
               std::memcmp(OwnBytes, ProgramBytes, static_cast<std::size_t>(got)) == 0;
        offset += got;
    }
    CloseInputFile(own);
    return same;
}

// The interpreter that a "#!" head names, as the system takes it: behind
// blanks, up to a blank, a NUL or the line end.
void KeepInterpreter(const unsigned char *head, std::size_t got, ProgramLook &look)
{
    std::size_t from = 2;
    while (from < got && (head[from] == ' ' || head[from] == '\t'))
        ++from;
    std::size_t end = from;
    while (end < got && head[end] != ' ' && head[end] != '\t' && head[end] != '\0' && head[end] != '\n')
        ++end;
    look.InterpreterLength = end - from;
    std::memcpy(look.Interpreter, head + from, end - from);
}

// What the file PROGRAM leads to is, by its bytes.
ProgramKind LookAtProgram(const FileName &program, ProgramLook &look)
{
    OpenedFile file;
    if (OpenInputFileNamed(PartOf(program.Chars), PartOf(""), file) != 0)
        return ProgramKind::Unreadable;
    ProgramKind kind = ProgramKind::Unreadable;
    std::int64_t got = ReadFileBytesAt(file, 0, ProgramBytes, ProgramHeadBytes);
    if (got >= 2 && ProgramBytes[0] == '#' && ProgramBytes[1] == '!') {
        KeepInterpreter(ProgramBytes, static_cast<std::size_t>(got), look);
        kind = ProgramKind::Script;
    } else if (got >= 0 && SameAsTheCheck(file)) {
        kind = ProgramKind::Check;
    } else if (got >= 0 && FindVersionLine(file, look.Version)) {
        kind = std::strcmp(look.Version, ProgramVersion) == 0 ? ProgramKind::ThisVersion : ProgramKind::OtherVersion;
    } else if (got >= 0) {
        kind = ProgramKind::Other;
    }
    CloseInputFile(file);
    return kind;
}

}  // namespace

ProgramVerdict ShowWhatProgramIs(const FileName &program)
{
    Look = ProgramLook{};
    Look.Kind = LookAtProgram(program, Look);
    switch (Look.Kind) {
    case ProgramKind::ThisVersion:
        return ProgramVerdict::Runs;
    case ProgramKind::Check:
        BeginFinding(program, 0, Severity::Error);
        Print("this is bbspg-check, not the program: started by the BBS, it takes the caller's words for its own and "
              "gives every caller its usage message on standard error and status 3; link or copy the program "
              "(bbspg) here instead");
        break;
    case ProgramKind::OtherVersion:
        BeginFinding(program, 0, Severity::Warning);
        Print("this is bbspg ");
        Print(Look.Version);
        Print(", not ");
        Print(ProgramVersion);
        Print(", whose check this is: the check reads the setup as ");
        Print(ProgramVersion);
        Print(" does, so what ");
        Print(Look.Version);
        Print(" gives the caller it cannot tell; put the program of ");
        Print(ProgramVersion);
        Print(" here, or check with the bbspg-check of ");
        Print(Look.Version);
        break;
    case ProgramKind::Script:
        BeginFinding(program, 0, Severity::Warning);
        Print("a script run by ");
        PrintVisible(Look.Interpreter, Look.InterpreterLength);
        Print(", not the program itself: a bbspg that it starts reads its configuration by the path it is started "
              "by, not by this name, so what the caller gets the check cannot tell; link or copy the program here "
              "in place of the script, or check the program the script starts");
        break;
    case ProgramKind::Other:
        BeginFinding(program, 0, Severity::Warning);
        Print("not the program: the file holds no version line of bbspg (another program, or a bbspg too old to "
              "carry one), so what the caller gets the check cannot tell; link or copy the program here");
        break;
    case ProgramKind::Unreadable:
        BeginFinding(program, 0, Severity::Warning);
        Print("the check may not read the file, so it cannot tell whether it is bbspg ");
        Print(ProgramVersion);
        Print(", nor what the caller gets; run the check as a user who may read it");
        break;
    }
    EndLine();
    return Look.Kind == ProgramKind::Unreadable ? ProgramVerdict::Untold : ProgramVerdict::NotThisProgram;
}

