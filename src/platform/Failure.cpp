// The runtime error report.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Failure.h"

#include "platform/Output.h"
#include "platform/Process.h"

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
    for (int i = 3; i >= 0; --i) {
        at[i] = Digits[value & 0xFu];
        value >>= 4;
    }
}

}  // namespace

void EndWithRuntimeError(int number, FileKind file, Operation operation)
{
    char line[] = "Runtime error 000 at 0000:0000.\r\n";
    PutDecimal3(line + 14, number);
    PutHex4(line + 21, static_cast<unsigned>(file));
    PutHex4(line + 26, static_cast<unsigned>(operation));
    WriteFinalBytes(line, sizeof line - 1);
    EndProcess(number);
}
