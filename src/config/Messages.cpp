// The fixed messages, each a few lines of text.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Messages.h"

#include "platform/Output.h"
#include "text/Numbers.h"

namespace {

constexpr int MostLines = 5;

// A line of a message: the text, or the text, the value and the rest.
struct MessageText {
    const char *Front;
    const char *Back;  // null: the line holds no value
};

struct Message {
    int Lines;
    MessageText Text[MostLines];
};

Message MessageOf(MessageCode code)
{
    switch (code) {
    case MessageBanner:
        return {5, {{"", nullptr}, {"", nullptr}, {"Multipurpose PG for FBB BBS", nullptr}, {"", nullptr},
                    {"------------------------------------", nullptr}}};
    case MessageNoConfiguration:
        return {1, {{"Error !!! Cannot find configuration file !!!", nullptr}}};
    case MessageBadRunMode:
        return {2, {{"Error in configuration file !!!", nullptr},
                    {"Parameter number 2 has been set to ", " but it can really only be set to 1 or 2"}}};
    case MessageBadEndOption:
        return {2, {{"Error in configuration file !!!", nullptr},
                    {"Parameter number 3 has been set to ", " but it can really only be set to 0 or 1"}}};
    case MessageTooManyExceptions:
        return {1, {{"You cannot set more than ", " exceptions !!!"}}};
    case MessageNoUserFile:
        return {2, {{"Error !!! Cannot find INF.SYS file !!!", nullptr},
                    {"Please check PG Vantrel configuration file", nullptr}}};
    case MessageSubProgramNotFound:
        return {1, {{"Sottoprogramma PG non trovato !!!", nullptr}}};
    // LCOV_EXCL_START no run writes MessageNone, nor asks for its lines: a plan names a message
    case MessageNone:
        break;
    }
    return {0, {}};
    // LCOV_EXCL_STOP
}

}  // namespace

int MessageLineCount(MessageCode code)
{
    return MessageOf(code).Lines;
}

Text255 MessageLine(MessageCode code, int value, int n)
{
    Message message = MessageOf(code);
    if (n < 1 || n > message.Lines)
        return {};  // LCOV_EXCL_LINE every caller asks for a line that the message has
    const MessageText &text = message.Text[n - 1];
    Text255 line = TextOf(text.Front);
    if (text.Back == nullptr)
        return line;
    TextAppend(line, IntToText(value));
    TextAppend(line, TextOf(text.Back));
    return line;
}

void WriteMessage(MessageCode code, int value)
{
    for (int n = 1; n <= MessageLineCount(code); ++n)
        WriteLine(MessageLine(code, value, n));
}
