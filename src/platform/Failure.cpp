// The runtime error report.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Failure.h"

#include <string.h>

#include "platform/Output.h"
#include "platform/Process.h"
#include "platform/StandardOutput.h"

namespace {

void PutDecimal3(char *at, int number)
{
    at[0] = static_cast<char>('0' + number / 100 % 10);
    at[1] = static_cast<char>('0' + number / 10 % 10);
    at[2] = static_cast<char>('0' + number % 10);
}

void PutHex4(char *at, unsigned value)
{
    static const char Digits[] = "0123456789ABCDEF";
    // Fills from the right, so 0x1A gives 001A; bits above the lowest 16 are dropped.
    for (int i = 3; i >= 0; --i) {
        at[i] = Digits[value & 0xFu];
        value >>= 4;
    }
}

}  // namespace

constinit RuntimeErrorTarget RuntimeErrorsTo{};

RuntimeErrorLine FormRuntimeErrorLine(int number, FileKind file, Operation operation)
{
    static const char Pattern[] = "Runtime error 000 at 0000:0000.\r\n";
    static_assert(sizeof Pattern <= sizeof RuntimeErrorLine::Chars);
    RuntimeErrorLine line;
    memcpy(line.Chars, Pattern, sizeof Pattern);
    line.Length = sizeof Pattern - 1;
    // The offsets 14, 21 and 26 are the zero fields of Pattern and move with its wording.
    PutDecimal3(line.Chars + 14, number);
    PutHex4(line.Chars + 21, static_cast<unsigned>(file));
    PutHex4(line.Chars + 26, static_cast<unsigned>(operation));
    return line;
}

void EndWithRuntimeError(int number, FileKind file, Operation operation)
{
    RuntimeErrorLine line = FormRuntimeErrorLine(number, file, operation);
    const char *prefix = RuntimeErrorsTo.StandardErrorPrefix;
    if (prefix != nullptr) {
        // What the tool wrote so far stays readable; a failed write of it
        // is the error being reported, or hides nothing more.
        if (file != FileKind::StandardOutput)
            WriteFinalBytes("", 0);
        WriteToStandardError(reinterpret_cast<const unsigned char *>(prefix), strlen(prefix));
        WriteToStandardError(reinterpret_cast<const unsigned char *>(line.Chars), line.Length - 2);
        WriteToStandardError(reinterpret_cast<const unsigned char *>("\n"), 1);
        EndProcess(RuntimeErrorsTo.Status);
    }
    WriteFinalBytes(line.Chars, line.Length);
    EndProcess(number);
}
