// The command relay: every line of the command file, expanded, in order.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/CommandRelay.h"

#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"
#include "platform/Failure.h"
#include "platform/Output.h"
#include "platform/TextFile.h"

int RelayCommands()
{
    TextFile &file = RunTextFile;
    int err = OpenTextFile(file, FileKind::CommandFile, BasePath(), ".CMD");
    if (err != 0)
        EndWithRuntimeError(err, FileKind::CommandFile, Operation::Open);
    // A line that lies in the read buffer whole and that one sweep can
    // expand goes from there straight into the output buffer; any other is
    // read, expanded and written the exact way.
    MacroValues values = TakeMacroValues();
    Text255 line;
    int written = 0;
    while (!TextFileAtEnd(file)) {
        const unsigned char *chars;
        const unsigned char *limit;
        size_t length;
        if (BufferedText(file, chars, limit)) {
            unsigned char *out = OutputRoom(TextCapacity + 2 + 16);
            int done = ExpandLineInOneSweep(chars, limit, values, out, length);
            if (done >= 0) {
                out[done] = '\r';
                out[done + 1] = '\n';
                OutputTaken(static_cast<size_t>(done) + 2);
                SkipBufferedLine(file, length);
                ++written;
                continue;
            }
        }
        ReadTextLine(file, line);
        ExpandMacros(line);
        WriteLine(line);
        ++written;
    }
    return written;
}
