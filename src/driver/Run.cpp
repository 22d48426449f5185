// The run driver: banner or configuration, the exception check, then the run
// mode. Every exit status of a normal run is given in CarryOut.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/Run.h"

#include "actions/Callsign.h"
#include "actions/CommandRelay.h"
#include "actions/ExpandMacros.h"
#include "actions/UserSection.h"
#include "config/Messages.h"
#include "platform/Arguments.h"
#include "platform/BufferPlace.h"
#include "platform/Failure.h"
#include "platform/Output.h"

namespace {

constexpr int LeastArguments = 4;

// Filled once by the configuration reader, read by everything after it.
// Braces: every field zero from the start, so that nothing runs before main
// to clear it and a run touches only the pages of the fields it fills.
BBSPG_PLACED("settings") Settings TheSettings{};

RunPlan MessagePlan(MessageCode code)
{
    RunPlan plan;
    plan.Message.Message = code;
    return plan;
}

RunStep StepOfException(ExceptionAction action)
{
    switch (action) {
    case ExceptionAction::StartSubProgram:
        return RunStep::SubProgram;
    case ExceptionAction::WriteText:
        return RunStep::Text;
    case ExceptionAction::WriteCommand:
        return RunStep::Command;
    case ExceptionAction::None:
        break;  // no step of its own: the run mode's comes after
    }
    return RunStep::Message;
}

// The texts the tokens "&1" to "&5" stand for: arguments 5 to 9.
MacroValues MacroValuesOfArguments()
{
    constexpr int FirstMacroArgument = 5;
    static_assert(FirstMacroArgument + MacroCount - 1 <= KeptArguments, "every token's value is a kept argument");
    const Text255 *texts[MacroCount];
    for (int k = 0; k < MacroCount; ++k)
        texts[k] = &Argument(FirstMacroArgument + k);
    return TakeMacroValues(texts);
}

}  // namespace

RunPlan PlanOfSlot(const Settings &settings, int slot)
{
    RunPlan plan;
    plan.Exception = OutcomeOfSlot(settings, slot);
    plan.Step = StepOfException(plan.Exception.Action);
    return plan;
}

void PlanRunMode(const Settings &settings, const Text255 &key, const Text255 &recordNumber, RunPlan &plan)
{
    if (settings.RunMode == 2) {
        plan.Step = RunStep::Relay;
        return;
    }
    plan.Record = ReadUserRecord(settings.SystemDir, key, recordNumber);
    if (!plan.Record.Opened) {
        plan.Message.Message = MessageNoUserFile;
        return;
    }
    plan.Step = RunStep::Section;
}

RunPlan PlanRun(Settings &settings)
{
    if (ArgumentCount() < LeastArguments)
        return MessagePlan(MessageBanner);
    Text255 key = BaseCallsign(Argument(1));
    ConfigurationResult loaded = LoadConfiguration(settings, nullptr, &key);
    if (loaded.Message != MessageNone) {
        RunPlan plan;
        plan.Message = loaded;
        return plan;
    }
    RunPlan plan = PlanOfSlot(settings, FindExceptionSlot(settings, key));
    if (plan.Exception.Action == ExceptionAction::None)
        PlanRunMode(settings, key, Argument(4), plan);
    return plan;
}

int CarryOut(const Settings &settings, const RunPlan &plan)
{
    const ExceptionEntry *entry = plan.Exception.Entry;
    switch (plan.Step) {
    case RunStep::Message:
        WriteMessage(plan.Message.Message, plan.Message.Value);
        return 0;
    case RunStep::SubProgram:
        if (StartSubProgram(settings, *entry) == ErrorFileNotFound)
            WriteMessage(MessageSubProgramNotFound);
        return 0;
    case RunStep::Text:
        WriteLine(entry->Text);
        return entry->EndOption == 0 ? 0 : 1;
    case RunStep::Command: {
        Text255 line = entry->Text;
        ExpandMacros(line, MacroValuesOfArguments());
        WriteLine(line);
        return entry->EndOption == 0 ? 3 : 2;
    }
    case RunStep::Section:
        ShowUserSection(plan.Record.SectionNumber);
        return settings.EndOption == 0 ? 0 : 2;
    case RunStep::Relay:
        RelayCommands(MacroValuesOfArguments());
        return settings.EndOption == 0 ? 3 : 2;
    }
    return 0;  // LCOV_EXCL_LINE every step returns above; a plan holds no other
}

int RunDriver()
{
    Settings &settings = TheSettings;
    return CarryOut(settings, PlanRun(settings));
}
