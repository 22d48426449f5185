// The program's own run, caught in a child process: for the size of the
// relay's output, for the start of a slot's sub-program, and for the caller
// of --as, whose bytes and exit status are shown with what decided them,
// where PROGRAM is this program and the host can start it.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstddef>
#include <cstring>

#include "actions/Callsign.h"
#include "check/Report.h"
#include "check/Setup.h"
#include "check/StartReason.h"
#include "driver/Run.h"
#include "platform/Arguments.h"
#include "platform/CaughtRun.h"
#include "platform/CheckedSystem.h"
#include "platform/Failure.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "platform/StartForecast.h"
#include "version/Version.h"

namespace {

constexpr std::size_t ShownBytes = 64 * 1024;

unsigned char Caught[ShownBytes];
Settings ChildSettings;

// What a run's plan says, as the child sends it to the parent: plain fields
// alone, no address of the child's. The parent finds the slot's entry in
// its own settings, which are the child's as they were.
struct PlanFacts {
    RunStep Step = RunStep::Message;
    MessageCode Message = MessageNone;
    ExceptionAction Action = ExceptionAction::None;
    int Slot = 0;
    int RecordSize = 0;
    std::uint8_t SectionNumber = 0;
};

PlanFacts FactsOf(const RunPlan &plan)
{
    PlanFacts facts;
    facts.Step = plan.Step;
    facts.Message = plan.Message.Message;
    facts.Action = plan.Exception.Action;
    facts.Slot = plan.Exception.Slot;
    facts.RecordSize = plan.Record.RecordSize;
    facts.SectionNumber = plan.Record.SectionNumber;
    return facts;
}

// What a child sends beside its output: the facts of its plan, then what
// the system would do with the sub-program it asked to start, if any.
struct ChildReport {
    PlanFacts Plan;
    StartForecast Start;
};
ChildReport Report;
// The child sends the two one behind the other.
static_assert(offsetof(ChildReport, Start) == sizeof(PlanFacts));

enum class Part { WholeRun, RelayOnly, SubProgramOnly };

// The plan of a part, as the program's driver makes it: the caller's whole
// run, the relay of RunMode 2, or the step of slot for a caller it names.
RunPlan PlanOfPart(Part part, const Setup &setup, int slot)
{
    if (part == Part::SubProgramOnly)
        return PlanOfSlot(setup.Values, slot + 1);
    if (part == Part::RelayOnly) {
        RunPlan plan;
        PlanRunMode(setup.Values, BaseCallsign(Argument(1)), Argument(4), plan);
        return plan;
    }
    ChildSettings = Settings{};
    return PlanRun(ChildSettings);
}

// In a child process: the part's plan carried out as the program does it.
// Never comes back.
[[noreturn]] void RunInChild(Part part, const Setup &setup, int slot)
{
    RuntimeErrorsTo = {};
    RunPlan plan = PlanOfPart(part, setup, slot);
    const Settings &settings = part == Part::WholeRun ? ChildSettings : setup.Values;
    PlanFacts facts = FactsOf(plan);
    SendReport(&facts, sizeof facts);
    EndRun(CarryOut(settings, plan));
}

// Without a child process (too few descriptors for its pipes, too many
// processes) the report would lack what only the program's run can tell:
// the check cannot go on, as when a read of its own fails.
void Catch(Part part, const Setup &setup, int slot, CaptureResult &result)
{
    FlushOutput();
    Capture capture;
    if (SplitForCapture(capture))
        RunInChild(part, setup, slot);
    if (capture.Child == -1) {
        PrintOnStandardError();
        Print("bbspg-check: cannot go on: no child process can be made for the program's run (too many open files "
              "or processes)");
        EndLine();
        EndProcess(CheckFailedStatus);
    }
    Report = ChildReport{};
    result = CollectCapture(capture, Caught, sizeof Caught, &Report, sizeof Report);
}

bool PlanArrived(const CaptureResult &result)
{
    return result.ReportGot >= sizeof Report.Plan;
}

bool ForecastArrived(const CaptureResult &result)
{
    return result.ReportGot >= sizeof Report.Plan + sizeof Report.Start;
}

void ShowCaller()
{
    Print("Caller        ");
    for (int n = 1; n <= ArgumentCount() && n <= KeptArguments; ++n) {
        Print(" ");
        PrintQuoted(Argument(n));
    }
    if (ArgumentCount() > KeptArguments) {
        Print(" and ");
        PrintNumber(ArgumentCount() - KeptArguments);
        Print(" more words, which the program ignores");
    }
    EndLine();
}

void ShowDecision(const Setup &setup, const PlanFacts &plan)
{
    if (plan.Step == RunStep::Message && plan.Message == MessageBanner) {
        Print("  fewer than four words: the program writes its banner");
        EndLine();
        return;
    }
    if (plan.Step == RunStep::Message && plan.Message != MessageNoUserFile)
        return;  // the configuration's message, shown above
    Print("  Exception      ");
    if (plan.Slot == 0) {
        Print("no slot names the caller");
    } else {
        const ExceptionEntry &entry = setup.Values.ExceptionTable[plan.Slot - 1];
        Print("slot ");
        PrintNumber(plan.Slot);
        Print(" (Call ");
        PrintQuoted(entry.Call);
        Print(", Action ");
        PrintNumber(entry.Action);
        Print(plan.Action == ExceptionAction::None ? "): the run mode goes on" : ") decides");
    }
    EndLine();
    if (plan.Step == RunStep::Section) {
        Print("  User record    ");
        PrintQuoted(Argument(4));
        Print(" in the layout of ");
        PrintNumber(plan.RecordSize);
        Print(" bytes: section number ");
        PrintNumber(plan.SectionNumber);
        EndLine();
    }
}

// What the system does with the sub-program of the plan; true when it
// would start it, whose status is then the run's.
bool ShowSubProgram(const Setup &setup, const PlanFacts &plan, const CaptureResult &result)
{
    const ExceptionEntry &entry = setup.Values.ExceptionTable[plan.Slot - 1];
    Print("  Sub-program    ");
    PrintSubProgramName(setup, entry);
    if (!ForecastArrived(result)) {
        Print(" cannot be started: it has a name that holds a NUL byte");
        EndLine();
        return false;
    }
    const StartForecast &start = Report.Start;
    if (start.Errno != 0) {
        Print(" cannot be started: it ");
        PrintStartReason(start);
        EndLine();
        return false;
    }
    Print(" would be started (the check never starts it) with the arguments");
    for (int n = 1; n <= 4; ++n) {
        Print(" ");
        PrintQuoted(Argument(n));
    }
    EndLine();
    if (start.Reason != StartReason::Starts) {
        Print("                 but it ");
        PrintStartReason(start);
        EndLine();
    }
    if (CheckForWindows) {
        Print("                 (as far as the user who runs the check may; the BBS's user may differ)");
    } else {
        Print("                 (as far as user id ");
        PrintNumber(start.UserId);
        Print(", who runs the check, may; the BBS's user may differ)");
    }
    EndLine();
    Print("  Exit status    the sub-program's: it runs in the program's place");
    EndLine();
    return true;
}

// The code location of a runtime error report that ends the output, if the
// status is that of one: the report line as the program forms it.
bool EndsWithRuntimeError(const CaptureResult &result, RuntimeErrorLine &line)
{
    for (int file = 1; file <= static_cast<int>(FileKind::StandardOutput); ++file) {
        for (int operation = 1; operation <= static_cast<int>(Operation::Write); ++operation) {
            line = FormRuntimeErrorLine(result.Status, static_cast<FileKind>(file), static_cast<Operation>(operation));
            if (result.OutputKept >= line.Length &&
                std::memcmp(line.Chars, Caught + result.OutputKept - line.Length, line.Length) == 0)
                return true;
        }
    }
    return false;
}

void ShowOutput(const CaptureResult &result)
{
    Print("  Output         ");
    PrintNumber(result.OutputTotal);
    Print(result.OutputTotal == 1 ? " byte" : " bytes");
    EndLine();
    PrintVisible(Caught, result.OutputKept);
    if (result.OutputKept > 0 && Caught[result.OutputKept - 1] != '\n')
        EndLine();
    if (result.OutputTotal > static_cast<std::int64_t>(result.OutputKept)) {
        Print("  ... and ");
        PrintNumber(result.OutputTotal - static_cast<std::int64_t>(result.OutputKept));
        Print(" bytes more");
        EndLine();
    }
}

// Where the program's own code cannot tell what the caller gets, the line
// that says why, in place of an output and a status; false when it can.
bool ShowNoRun(ProgramVerdict program)
{
    switch (program) {
    case ProgramVerdict::Runs:
        return false;
    case ProgramVerdict::CannotStart:
        Print("  the BBS cannot start the program (see the error above): no output and no exit status of the program "
              "to show");
        break;
    case ProgramVerdict::NotThisProgram:
    case ProgramVerdict::Untold: {
        bool untold = program == ProgramVerdict::Untold;
        Print(untold ? "  the check cannot tell whether the program is bbspg " : "  the program is not bbspg ");
        Print(ProgramVersion);
        Print(untold ? " (see above), nor what the caller gets"
                     : " (see above): the check cannot tell what the caller gets");
        break;
    }
    }
    EndLine();
    return true;
}

}  // namespace

CallerOutput RelayOutput(const Setup &setup)
{
    CaptureResult result;
    Catch(Part::RelayOnly, setup, 0, result);
    return {result.OutputTotal, result.OutputTotal - result.OutputCarriageReturns};
}

SubProgramRun RunSubProgramOfSlot(const Setup &setup, int slot)
{
    SubProgramRun run;
    CaptureResult result;
    Catch(Part::SubProgramOnly, setup, slot, result);
    run.Forecast = ForecastArrived(result);
    run.Start = Report.Start;
    run.Output = Caught;
    run.OutputLength = result.OutputKept;
    run.Status = result.Status;
    return run;
}

void ShowCallersRun(const Setup &setup)
{
    ShowCaller();
    if (ShowNoRun(setup.Program))
        return;
    CaptureResult result;
    Catch(Part::WholeRun, setup, 0, result);
    const PlanFacts &plan = Report.Plan;
    if (!PlanArrived(result)) {
        Print("  the run ended while it read the user file");
        EndLine();
    } else {
        ShowDecision(setup, plan);
        if (plan.Step == RunStep::SubProgram && ShowSubProgram(setup, plan, result))
            return;
    }
    ShowOutput(result);
    ShowStatus(setup.Target, result.Status);
    RuntimeErrorLine line;
    if (!EndsWithRuntimeError(result, line))
        return;
    BeginFinding(setup.Configuration, 0, Severity::Error);
    Print("this caller gets \"");
    PrintVisible(reinterpret_cast<const unsigned char *>(line.Chars), line.Length - 2);
    Print("\" and status ");
    PrintNumber(result.Status);
    Print(" (the code behind \"at\" names the file and what failed on it: see bbspg(1))");
    EndLine();
}
