// The check's output.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/Report.h"

#include <cstring>

#include "platform/Output.h"

namespace {

int Counts[2] = {0, 0};

void PrintEscaped(unsigned char c)
{
    static const char Hex[] = "0123456789ABCDEF";
    switch (c) {
    case '\r':
        Print("\\r");
        return;
    case '\n':
        Print("\\n");
        return;
    case '\t':
        Print("\\t");
        return;
    case '\\':
        Print("\\\\");
        return;
    default:
        break;
    }
    if (c >= 32 && c != 127) {
        WriteBytes(&c, 1);
        return;
    }
    char escape[] = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
    WriteBytes(escape, sizeof escape);
}

}  // namespace

void Print(const char *text)
{
    WriteBytes(text, std::strlen(text));
}

void PrintNumber(std::int64_t number)
{
    char digits[24];
    int count = 0;
    bool negative = number < 0;
    std::uint64_t magnitude = negative ? 0u - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        Print("-");
    while (count > 0)
        WriteBytes(&digits[--count], 1);
}

void PrintPart(NamePart part)
{
    for (std::size_t i = 0; i < part.Length; ++i)
        PrintEscaped(part.Chars[i]);
}

void PrintName(const FileName &name)
{
    PrintPart({reinterpret_cast<const unsigned char *>(name.Chars), name.Length});
}

void PrintQuoted(const Text255 &text)
{
    Print("\"");
    for (int i = 0; i < text.Length; ++i) {
        if (text.Chars[i] == '"')
            Print("\\\"");
        else
            PrintEscaped(text.Chars[i]);
    }
    Print("\"");
}

void PrintVisible(const unsigned char *bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        PrintEscaped(bytes[i]);
        if (bytes[i] == '\n')
            EndLine();
    }
}

void EndLine()
{
    WriteBytes("\n", 1);
}

void BeginFinding(const FileName &file, int line, Severity severity)
{
    PrintName(file);
    if (line > 0) {
        Print(":");
        PrintNumber(line);
    }
    ++Counts[severity == Severity::Error ? 1 : 0];
    Print(severity == Severity::Error ? ": error: " : ": warning: ");
}

void BeginFinding(const char *file, int line, Severity severity)
{
    static FileName name;
    FormFileName(name, PartOf(file), PartOf(""));
    BeginFinding(name, line, severity);
}

int FindingCount(Severity severity)
{
    return Counts[severity == Severity::Error ? 1 : 0];
}
