// The command relay: every line of the command file, expanded, in order.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/CommandRelay.h"

#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"
#include "platform/Failure.h"
#include "platform/Output.h"
#include "platform/TextFile.h"

static_assert(ReadableAtLimit >= SweepReadsAtLimit, "the sweep reads behind the limit of the buffered text");

void RelayCommands(const MacroValues &values)
{
    TextFile &file = RunTextFile;
    int err = OpenTextFile(file, FileKind::CommandFile, BasePath(), ".CMD");
    if (err != 0)
        EndWithRuntimeError(err, FileKind::CommandFile, Operation::Open);
    // The lines that lie in the read buffer whole and that one sweep can
    // expand go from there straight into the output buffer, as many at a
    // time as it can take; any other is read, expanded and written the exact
    // way.
    Text255 line;
    while (!TextFileAtEnd(file)) {
        const unsigned char *chars;
        const unsigned char *limit;
        if (BufferedText(file, chars, limit)) {
            size_t room;
            unsigned char *out = OutputRoom(SweptLineRoom, room);
            size_t bytes;
            size_t taken = ExpandLinesInOneSweep(chars, limit, values, out, room, bytes);
            if (taken > 0) {
                OutputTaken(bytes);
                SkipBufferedText(file, taken);
                continue;
            }
        }
        ReadTextLine(file, line);
        ExpandMacros(line, values);
        WriteLine(line);
    }
}
