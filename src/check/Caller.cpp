// The program's own run, caught: for the size of the relay's output, and
// for the caller of --as, whose bytes and exit status are shown with what
// decided them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/CommandRelay.h"
#include "check/Report.h"
#include "check/Setup.h"
#include "driver/Run.h"
#include "platform/Arguments.h"
#include "platform/Inspect.h"
#include "platform/Output.h"
#include "platform/Process.h"

namespace {

constexpr std::size_t ShownBytes = 64 * 1024;

unsigned char Caught[ShownBytes];
Settings ChildSettings;
FileName SubProgram;

enum class Part { WholeRun, RelayOnly };

// In a child process: the run, or the relay alone, as the program does it;
// the plan goes to the parent first. Never comes back.
[[noreturn]] void RunInChild(Part part)
{
    if (part == Part::RelayOnly) {
        RelayCommands();
        EndRun(0);
    }
    ChildSettings = Settings{};
    RunPlan plan = PlanRun(ChildSettings);
    SendReport(&plan, sizeof plan);
    if (plan.Step == RunStep::SubProgram)
        EndRun(0);  // never started here: the parent says what would start
    EndRun(CarryOut(ChildSettings, plan));
}

// False when no child process could be made.
bool Catch(Part part, CaptureResult &result, RunPlan &plan)
{
    FlushOutput();
    Capture capture;
    if (SplitForCapture(capture))
        RunInChild(part);
    if (capture.Child < 0)
        return false;
    result = CollectCapture(capture, Caught, sizeof Caught, &plan, sizeof plan);
    return true;
}

const char *FbbMeaning(int status)
{
    switch (status) {
    case 0:
        return "back to the BBS prompt";
    case 1:
        return "the caller's next line starts the program again";
    case 2:
        return "disconnects the caller";
    case 3:
        return "runs the first 300 bytes of the output as BBS commands";
    case 4:
    case 5:
        return "one of FBB's further variants";
    case 127:
        return "drops the output";
    default:
        return status > 127 ? "reports the program killed by a signal" : "no meaning of FBB's own";
    }
}

const char *LinbpqMeaning(int status)
{
    if (status == 0)
        return "back to the BBS prompt";
    if (status == 1)
        return "the caller's next line starts the program again";
    if (status == 2)
        return "disconnects the caller";
    if (status >= 3 && status <= 5)
        return "shows the output as text, the caller stays in the program";
    return status > 127 ? "reports the program killed by a signal" : "prints an error and the prompt";
}

void ShowStatus(Host target, int status)
{
    Print("  Exit status    ");
    PrintNumber(status);
    if (target != Host::Linbpq) {
        Print(target == Host::Fbb ? ": " : ": FBB ");
        Print(FbbMeaning(status));
    }
    if (target != Host::Fbb) {
        Print(target == Host::Linbpq ? ": " : "; LinBPQ ");
        Print(LinbpqMeaning(status));
    }
    EndLine();
}

void ShowCaller()
{
    Print("Caller         ");
    for (int n = 1; n <= ArgumentCount() && n <= KeptArguments; ++n) {
        Print(n > 1 ? " " : "");
        PrintQuoted(Argument(n));
    }
    EndLine();
}

void ShowDecision(const Setup &setup, const RunPlan &plan)
{
    const ExceptionOutcome &exception = plan.Exception;
    Print("  Exception      ");
    if (exception.Slot == 0) {
        Print("no slot names the caller");
    } else {
        const ExceptionEntry &entry = setup.Values.ExceptionTable[exception.Slot - 1];
        Print("slot ");
        PrintNumber(exception.Slot);
        Print(" (Call ");
        PrintQuoted(entry.Call);
        Print(", Action ");
        PrintNumber(entry.Action);
        Print(exception.Action == ExceptionAction::None ? "): the run mode goes on" : ") decides");
    }
    EndLine();
    if (plan.Step == RunStep::Section) {
        Print("  User record    ");
        PrintQuoted(Argument(4));
        Print(" in the layout of ");
        PrintNumber(plan.Record.RecordSize);
        Print(" bytes: section number ");
        PrintNumber(plan.Record.SectionNumber);
        EndLine();
    }
}

// Says what the program would do with the sub-program; gives false when it
// would start it (its status is then the run's).
bool ShowSubProgram(const Setup &setup, const RunPlan &plan)
{
    const ExceptionEntry &entry = setup.Values.ExceptionTable[plan.Exception.Slot - 1];
    FormFileName(SubProgram, PartOf(setup.Values.SubProgramDir), PartOf(entry.Text));
    FileFacts facts = InspectFile(SubProgram);
    Print("  Sub-program    ");
    PrintName(SubProgram);
    if (!facts.Exists) {
        Print(" does not exist");
        EndLine();
        Print("  Output         ");
        PrintVisible(reinterpret_cast<const unsigned char *>("Sottoprogramma PG non trovato !!!\r\n"), 35);
        ShowStatus(setup.Target, 0);
        return true;
    }
    if (!facts.Regular || !facts.Executable || (!facts.Script && !facts.Elf)) {
        Print(" cannot be started: no output");
        EndLine();
        ShowStatus(setup.Target, 0);
        return true;
    }
    Print(" would be started (the check never starts it) with the arguments");
    for (int n = 1; n <= 4; ++n) {
        Print(" ");
        PrintQuoted(Argument(n));
    }
    EndLine();
    Print("  Exit status    the sub-program's: it runs in the program's place");
    EndLine();
    return false;
}

}  // namespace

std::int64_t RelayOutputBytes()
{
    CaptureResult result;
    RunPlan unused;
    if (!Catch(Part::RelayOnly, result, unused))
        return 0;
    return result.OutputTotal;
}

void ShowCallersRun(const Setup &setup)
{
    ShowCaller();
    CaptureResult result;
    RunPlan plan;
    if (!Catch(Part::WholeRun, result, plan)) {
        Print("  the run could not be made: no child process");
        EndLine();
        return;
    }
    if (result.ReportGot != sizeof plan) {
        Print("  the run ended while it read the user file");
        EndLine();
    } else {
        ShowDecision(setup, plan);
        if (plan.Step == RunStep::SubProgram) {
            ShowSubProgram(setup, plan);
            return;
        }
    }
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
    ShowStatus(setup.Target, result.Status);
}
