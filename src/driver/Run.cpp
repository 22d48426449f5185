// The run driver: banner or configuration, the exception check, then the run
// mode. Every path ends the process.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/Run.h"

#include "actions/CommandRelay.h"
#include "actions/Exceptions.h"
#include "actions/UserSection.h"
#include "config/Configuration.h"
#include "config/Settings.h"
#include "driver/ReportError.h"
#include "platform/Arguments.h"
#include "platform/Process.h"

namespace {

constexpr int LeastArguments = 4;

}  // namespace

void RunDriver()
{
    if (ArgumentCount() < LeastArguments)
        ReportError(MessageBanner);
    LoadConfiguration();
    CheckExceptions(Argument(1));
    if (RunMode == 1) {
        std::uint8_t sectionNumber = 0;
        ReadUserRecord(sectionNumber);
        ShowUserSection(sectionNumber);
        EndRun(EndOption == 0 ? 0 : 2);
    }
    RelayCommands();
}
