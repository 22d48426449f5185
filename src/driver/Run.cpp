// The run driver: banner or configuration, the exception check, then the run
// mode. Every exit status of a normal run is given here.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/Run.h"

#include "actions/CommandRelay.h"
#include "actions/Exceptions.h"
#include "actions/ExpandMacros.h"
#include "actions/UserRecord.h"
#include "actions/UserSection.h"
#include "config/Configuration.h"
#include "config/Messages.h"
#include "platform/Arguments.h"
#include "platform/Failure.h"
#include "platform/Output.h"

namespace {

constexpr int LeastArguments = 4;

// Filled once by the configuration reader, read by everything after it.
Settings TheSettings;

// The exit status after a slot that acts on the caller.
int ActOnException(const Settings &settings, const ExceptionOutcome &outcome)
{
    const ExceptionEntry &entry = *outcome.Entry;
    switch (outcome.Action) {
    case ExceptionAction::StartSubProgram:
        // Back here only when it could not be started.
        if (StartSubProgram(settings, entry) == ErrorFileNotFound)
            WriteMessage(MessageSubProgramNotFound);
        return 0;
    case ExceptionAction::WriteText:
        WriteLine(entry.Text);
        return entry.EndOption == 0 ? 0 : 1;
    case ExceptionAction::WriteCommand: {
        Text255 line = entry.Text;
        ExpandMacros(line);
        WriteLine(line);
        return entry.EndOption == 0 ? 3 : 2;
    }
    case ExceptionAction::None:
        break;
    }
    return 0;
}

}  // namespace

int RunDriver()
{
    if (ArgumentCount() < LeastArguments) {
        WriteMessage(MessageBanner);
        return 0;
    }
    Settings &settings = TheSettings;
    ConfigurationResult configuration = LoadConfiguration(settings);
    if (configuration.Message != MessageNone) {
        WriteMessage(configuration.Message, configuration.Value);
        return 0;
    }
    ExceptionOutcome exception = CheckExceptions(settings, Argument(1));
    if (exception.Action != ExceptionAction::None)
        return ActOnException(settings, exception);

    if (settings.RunMode == 1) {
        UserRecord record = ReadUserRecord(settings.SystemDir, Argument(1), Argument(4));
        if (!record.Opened) {
            WriteMessage(MessageNoUserFile);
            return 0;
        }
        ShowUserSection(record.SectionNumber);
        return settings.EndOption == 0 ? 0 : 2;
    }
    RelayCommands();
    return settings.EndOption == 0 ? 3 : 2;
}
