// The fixed messages.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Messages.h"

#include "config/Settings.h"
#include "platform/Output.h"
#include "text/Numbers.h"

namespace {

void WriteValueLine(const char *front, int value, const char *back)
{
    Text255 line = TextOf(front);
    TextAppend(line, IntToText(value));
    TextAppend(line, TextOf(back));
    WriteLine(line);
}

}  // namespace

void WriteMessage(MessageCode code, int value)
{
    switch (code) {
    case MessageNone:
        break;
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
        WriteValueLine("Parameter number 2 has been set to ", value, " but it can really only be set to 1 or 2");
        break;
    case MessageBadEndOption:
        WriteCStringLine("Error in configuration file !!!");
        WriteValueLine("Parameter number 3 has been set to ", value, " but it can really only be set to 0 or 1");
        break;
    case MessageTooManyExceptions:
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
}
