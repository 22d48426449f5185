// The program's fixed messages, all written in one place.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

enum MessageCode {
    MessageBanner,
    MessageNoConfiguration,
    MessageBadRunMode,
    MessageBadEndOption,
    MessageTooManyExceptions,
    MessageNoUserFile,
    MessageSubProgramNotFound,
};

// Writes the message with its values from the settings, each line closed by
// CR LF, and ends the run with status 0.
[[noreturn]] void ReportError(MessageCode code);
