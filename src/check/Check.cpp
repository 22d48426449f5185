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
#include "platform/CheckedSystem.h"
#include "platform/Failure.h"
#include "platform/OpenFile.h"
#include "platform/StartForecast.h"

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

// Notes the name and the state of the configuration file the program will
// read, by the program's own rule for its name, before it is read.
void WatchConfiguration(Setup &setup)
{
    OpenedFile file;
    bool opened = OpenInputFile(BasePath(), ".CFG", file) == 0;
    CopyName(setup.Configuration, *file.Name);
    WatchFile(setup.Configuration, opened ? &file : nullptr);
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
        // Read as one line, the file holds no RunMode line at all: the line
        // ends are to be mended, not the setting.
        Print(LinuxLineEndsOnly(ConfigurationFacts)
                  ? "; its lines end in LF alone (above), so the program reads it as one line: convert them, and "
                    "RunMode is read from its own line"
                  : "; the third line that is no comment must be 1 or 2");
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
    WatchConfiguration(setup);
    setup.Result = LoadConfiguration(setup.Values, &setup.Lines);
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
    CallerOutput output;
    if (values.RunMode == 1) {
        CheckFolder(setup, values.SystemDir, setup.Lines.SystemDir, "SystemDir");
        CheckUserFile(setup);
        CheckSectionText(setup, output);
    } else {
        CheckCommandFile(setup, output);
    }
    if (AnySubProgram(values))
        CheckFolder(setup, values.SubProgramDir, setup.Lines.SubProgramDir, "SubProgramDir");
    CheckForHost(setup, output);
    return Finish(setup, request);
}
