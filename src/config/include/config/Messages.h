// The program's fixed messages, all written in one place: the banner, the
// configuration messages, the user file message and the sub-program line.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

enum MessageCode {
    MessageNone,
    MessageBanner,
    MessageNoConfiguration,
    MessageBadRunMode,
    MessageBadEndOption,
    MessageTooManyExceptions,
    MessageNoUserFile,
    MessageSubProgramNotFound,
};

// How many lines the message has (none for MessageNone), and line n of it,
// 1 to that count, with value where the message prints it.
int MessageLineCount(MessageCode code);
Text255 MessageLine(MessageCode code, int value, int n);

// Writes the lines of the message, each closed by CR LF; value is what
// MessageBadRunMode, MessageBadEndOption (the setting) and
// MessageTooManyExceptions (the table's size) print. Can end the
// run as every write to standard output can.
void WriteMessage(MessageCode code, int value = 0);
