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

}  // namespace

RunPlan PlanRun(Settings &settings)
{
    if (ArgumentCount() < LeastArguments)
        return MessagePlan(MessageBanner);
    RunPlan plan;
    Text255 caller = BaseCallsign(Argument(1));
    plan.Message = LoadConfiguration(settings, nullptr, &caller);
    if (plan.Message.Message != MessageNone)
        return plan;
    plan.Exception = CheckExceptions(settings, Argument(1));
    plan.Step = StepOfException(plan.Exception.Action);
    if (plan.Exception.Action != ExceptionAction::None)
        return plan;
    if (settings.RunMode == 2) {
        plan.Step = RunStep::Relay;
        return plan;
    }
    plan.Record = ReadUserRecord(settings.SystemDir, caller, Argument(4));
    if (!plan.Record.Opened) {
        plan.Message.Message = MessageNoUserFile;
        return plan;
    }
    plan.Step = RunStep::Section;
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
        ExpandMacros(line);
        WriteLine(line);
        return entry->EndOption == 0 ? 3 : 2;
    }
    case RunStep::Section:
        ShowUserSection(plan.Record.SectionNumber);
        return settings.EndOption == 0 ? 0 : 2;
    case RunStep::Relay:
        RelayCommands();
        return settings.EndOption == 0 ? 3 : 2;
    }
    return 0;  // LCOV_EXCL_LINE every step returns above; a plan holds no other
}

int RunDriver()
{
    Settings &settings = TheSettings;
    return CarryOut(settings, PlanRun(settings));
}
