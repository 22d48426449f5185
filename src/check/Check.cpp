// The check's course: the program file, the configuration as the program
// reads it, the files its run mode needs, the host, and the caller of --as.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/Check.h"

#include <cstring>

#include "check/Report.h"
#include "check/Setup.h"
#include "check/StartReason.h"
#include "check/TextFacts.h"
#include "check/Watch.h"
#include "config/Messages.h"
#include "platform/Arguments.h"
#include "platform/CheckHooks.h"
#include "platform/CheckedSystem.h"
#include "platform/CheckerPlace.h"
#include "platform/Failure.h"
#include "platform/OpenFile.h"
#include "platform/StartForecast.h"
#include "version/Version.h"

namespace {

Setup TheSetup;
TextFile ConfigurationText;
TextFacts ConfigurationFacts;
FileName Scratch;

void CopyName(FileName &to, const FileName &from)
{
    std::memcpy(to.Chars, from.Chars, from.Length + 1);
    to.Length = from.Length;
    to.Fault = from.Fault;
}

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

// The finding for a file that is not this version of the program, if it is
// not; what --as can tell of it.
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

// PROGRAM: whether the system would start it, whether it is this version
// of the program, and whether the host can start it by its path.
ProgramVerdict ShowProgram(const Setup &setup)
{
    FormFileName(Scratch, OwnPath(), PartOf(""));
    Print("Program        ");
    PrintName(Scratch);
    EndLine();
    StartForecast start = ForecastStart(Scratch.Chars);
    if (start.Errno == 0) {
        ProgramVerdict verdict = ShowWhatProgramIs(Scratch);
        return HostShellTakesProgramPath(setup, Scratch) ? verdict : ProgramVerdict::CannotStart;
    }
    BeginFinding(Scratch, 0, Severity::Error);
    if (start.Reason == StartReason::Unresolved && start.ErrorNumber == ErrorFileNotFound) {
        Print("no such file: the BBS cannot start the program under this name; link or copy the program here");
    } else if (start.Reason == StartReason::NotExecutable) {
        Print(CheckForWindows ? "not executable: the BBS cannot start it; let the BBS's user run it"
                              : "not executable: the BBS cannot start it; chmod +x it");
    } else {
        Print("the BBS cannot start it: it ");
        PrintStartReason(start);
    }
    EndLine();
    return ProgramVerdict::CannotStart;
}

// Notes the state of the configuration file the program will read, by the
// program's own rule for its name, before it is read.
void WatchConfiguration()
{
    OpenedFile file;
    bool opened = OpenInputFile(BasePath(), ".CFG", file) == 0;
    WatchFile(NameOpenedLast(), opened ? &file : nullptr);
    if (opened)
        CloseInputFile(file);
}

// Line n of the program's message, as the caller gets it.
void PrintMessageLine(MessageCode code, int value, int n)
{
    PrintQuoted(MessageLine(code, value, n));
}

// The message the program gives every caller, with the line it comes from.
void ShowMessage(const Setup &setup)
{
    const ConfigurationResult &result = setup.Result;
    Print("  The program answers every caller with its message:");
    EndLine();
    // A value read past the end of the file reads as the empty line.
    bool pastTheEnd = result.Line > ConfigurationFacts.Lines;
    BeginFinding(setup.Configuration, pastTheEnd ? ConfigurationFacts.Lines : result.Line, Severity::Error);
    const char *why = pastTheEnd ? ", since the file ends before it" : "";
    switch (result.Message) {
    case MessageNoConfiguration:
        Print("the configuration file cannot be opened (nor its lower-case name): every caller gets ");
        PrintMessageLine(result.Message, result.Value, 1);
        Print("; write it beside the program, named after it");
        break;
    case MessageBadRunMode:
        Print("RunMode reads as ");
        PrintNumber(result.Value);
        Print(why);
        Print(": every caller gets ");
        PrintMessageLine(result.Message, result.Value, 2);
        Print("; the third line that is no comment must be 1 or 2");
        break;
    case MessageBadEndOption:
        Print("EndOption reads as ");
        PrintNumber(result.Value);
        Print(why);
        Print(": every caller gets ");
        PrintMessageLine(result.Message, result.Value, 2);
        Print("; the fourth line that is no comment must be 0 or 1");
        break;
    case MessageTooManyExceptions:
        if (pastTheEnd) {
            Print("no line that begins with \"-----\" ends the exception lines, so the program reads the empty "
                  "lines behind the end of the file as exceptions too: every caller gets ");
        } else {
            Print("this is exception line number ");
            PrintNumber(ExceptionCapacity + 1);
            Print(": every caller gets ");
        }
        PrintMessageLine(result.Message, result.Value, 1);
        Print("; keep to ");
        PrintNumber(ExceptionCapacity);
        Print(" exception lines and end them with a line that begins with \"-----\"");
        break;
    // LCOV_EXCL_START the configuration gives no message but the four above
    default:
        break;
    // LCOV_EXCL_STOP
    }
    EndLine();
}

void ShowValue(const char *label, const Text255 &value, int line)
{
    Print(label);
    PrintQuoted(value);
    Print("  (line ");
    PrintNumber(line);
    Print(")");
    EndLine();
}

// A folder line: it is joined to the file name as it stands.
void CheckFolder(const Setup &setup, const Text255 &folder, int line, const char *what)
{
    if (folder.Length == 0 || IsFolderSeparator(TextChar(folder, folder.Length)))
        return;
    // Windows takes "\" and "/" alike; "\" is its own.
    char closing = CheckForWindows ? '\\' : '/';
    BeginFinding(setup.Configuration, line, Severity::Warning);
    Print(what);
    Print(" ");
    PrintQuoted(folder);
    Print(CheckForWindows ? " has no closing \"\\\\\" (or \"/\")" : " has no closing \"/\"");
    Print(": the program joins it to the file name as it stands; write ");
    Text255 fixed = folder;
    TextAppendChar(fixed, static_cast<unsigned char>(closing));
    PrintQuoted(fixed);
    EndLine();
}

bool AnySubProgram(const Settings &settings)
{
    for (const ExceptionEntry &entry : settings.ExceptionTable)
        if (entry.Call.Length != 0 && entry.Action == 0)
            return true;
    return false;
}

void ShowSettings(const Setup &setup)
{
    const Settings &values = setup.Values;
    const ConfigurationLines &lines = setup.Lines;
    ShowValue("  SystemDir      ", values.SystemDir, lines.SystemDir);
    ShowValue("  SubProgramDir  ", values.SubProgramDir, lines.SubProgramDir);
    Print("  RunMode        ");
    PrintNumber(values.RunMode);
    Print(values.RunMode == 1 ? " (section display)" : " (command relay)");
    Print("  (line ");
    PrintNumber(lines.RunMode);
    Print(")");
    EndLine();
    Print("  EndOption      ");
    PrintNumber(values.EndOption);
    Print("  (line ");
    PrintNumber(lines.EndOption);
    Print(")");
    EndLine();
    ShowExceptions(setup);
}

// The configuration as a text file: its line ends, long lines and Ctrl-Z,
// up to the terminator (the program reads nothing behind it).
void CheckConfigurationText(const Setup &setup)
{
    TextFile &file = ConfigurationText;
    TextFacts &facts = ConfigurationFacts;
    if (OpenTextFacts(file, facts, FileKind::Configuration, BasePath(), ".CFG") != 0)
        return;
    Text255 line;
    int last = setup.Lines.Terminator;
    while ((last == 0 || facts.Lines < last) && ReadFactLine(file, facts, line)) {
    }
    FinishTextFacts(file, facts);
}

int ExitStatus()
{
    if (FindingCount(Severity::Error) > 0)
        return 2;
    return FindingCount(Severity::Warning) > 0 ? 1 : 0;
}

void ShowTotals()
{
    ShowHiddenFindings();
    int errors = FindingCount(Severity::Error);
    int warnings = FindingCount(Severity::Warning);
    PrintNumber(errors);
    Print(errors == 1 ? " error, " : " errors, ");
    PrintNumber(warnings);
    Print(warnings == 1 ? " warning" : " warnings");
    EndLine();
}

// The caller of --as, the totals, and the status; a file that changed
// during the check makes the report one that cannot be trusted.
int Finish(const Setup &setup, const CheckRequest &request)
{
    if (request.AsCaller)
        ShowCallersRun(setup);
    ShowTotals();
    if (!WatchedFilesUnchanged())
        return CheckFailedStatus;
    return ExitStatus();
}

}  // namespace

int RunCheck(const CheckRequest &request)
{
    Setup &setup = TheSetup;
    setup.Target = request.Target;
    setup.Program = ShowProgram(setup);

    // The check always names PROGRAM by a path, so the program has its own
    // files to read.
    WatchConfiguration();
    setup.Result = LoadConfiguration(setup.Values, &setup.Lines);
    CopyName(setup.Configuration, NameOpenedLast());
    Print("Configuration  ");
    PrintName(setup.Configuration);
    EndLine();
    CheckConfigurationText(setup);
    if (setup.Result.Message != MessageNone) {
        ShowMessage(setup);
        return Finish(setup, request);
    }
    ShowSettings(setup);
    CheckExceptionSlots(setup);

    const Settings &values = setup.Values;
    std::int64_t largestOutput = 0;
    if (values.RunMode == 1) {
        CheckFolder(setup, values.SystemDir, setup.Lines.SystemDir, "SystemDir");
        CheckUserFile(setup);
        CheckSectionText(setup, largestOutput);
    } else {
        CheckCommandFile(setup, largestOutput);
    }
    if (AnySubProgram(values))
        CheckFolder(setup, values.SubProgramDir, setup.Lines.SubProgramDir, "SubProgramDir");
    CheckForHost(setup, largestOutput);
    return Finish(setup, request);
}
