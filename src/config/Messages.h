// The program's fixed messages, all written in one place: the banner, the
// configuration messages, the user file message and the sub-program line.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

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

// Writes the lines of the message, each closed by CR LF; value is the
// setting that MessageBadRunMode and MessageBadEndOption print. Can end the
// run as every write to standard output can.
void WriteMessage(MessageCode code, int value = 0);
