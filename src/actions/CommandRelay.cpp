// The command relay: every line of the command file, expanded, in order.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/CommandRelay.h"

#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"
#include "platform/Failure.h"
#include "platform/Output.h"
#include "platform/TextFile.h"

namespace {

TextFile CommandFile;

}  // namespace

int RelayCommands()
{
    TextFile &file = CommandFile;
    int err = OpenTextFile(file, FileKind::CommandFile, BasePath(), ".CMD");
    if (err != 0)
        EndWithRuntimeError(err, FileKind::CommandFile, Operation::Open);
    Text255 line;
    int written = 0;
    while (!TextFileAtEnd(file)) {
        ReadTextLine(file, line);
        ExpandMacros(line);
        WriteLine(line);
        ++written;
    }
    return written;
}
