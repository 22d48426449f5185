// The banner, the configuration messages, the user file message and the
// sub-program line.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "driver/ReportError.h"

#include "config/Settings.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "text/Numbers.h"

namespace {

// Joins front, the value in decimal and back into one Text255 before the single write, so the
// spaces around the number have to come from front and back.
void WriteValueLine(const char *front, int value, const char *back)
{
    Text255 line = TextOf(front);
    TextAppend(line, IntToText(value));
    TextAppend(line, TextOf(back));
    WriteLine(line);
}

}  // namespace

// The RunMode and EndOption cases print the globals as they stand, so the rejected value must be
// stored before the call. Each case breaks to the shared EndRun, which keeps the [[noreturn]]
// promise.
void ReportError(MessageCode code)
{
    switch (code) {
    case MessageBanner:
        WriteCStringLine("");
        WriteCStringLine("");
        WriteCStringLine("Multipurpose PG for FBB BBS");
        WriteCStringLine("");
        WriteCStringLine("------------------------------------");
        break;
    case MessageNoConfiguration:
        WriteCStringLine("Error !!! Cannot find configuration file !!!");
        break;
    case MessageBadRunMode:
        WriteCStringLine("Error in configuration file !!!");
        // With RunMode at 3 the line reads "Parameter number 2 has been set to 3 but it can really
        // only be set to 1 or 2".
        WriteValueLine("Parameter number 2 has been set to ", RunMode,
                       " but it can really only be set to 1 or 2");
        break;
    case MessageBadEndOption:
        WriteCStringLine("Error in configuration file !!!");
        WriteValueLine("Parameter number 3 has been set to ", EndOption,
                       " but it can really only be set to 0 or 1");
        break;
    case MessageTooManyExceptions:
        // Prints the table's size, 20, not how many exceptions were found.
        WriteValueLine("You cannot set more than ", ExceptionCapacity, " exceptions !!!");
        break;
    case MessageNoUserFile:
        WriteCStringLine("Error !!! Cannot find INF.SYS file !!!");
        WriteCStringLine("Please check PG Vantrel configuration file");
        break;
    case MessageSubProgramNotFound:
        WriteCStringLine("Sottoprogramma PG non trovato !!!");
        break;
    }
    // Errors end with status 0 just as the banner does, so only the text tells them apart.
    EndRun(0);
}
