// bbspg-new's own lines, through the program's output buffer.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Say.h"

#include <cstring>

#include "platform/MakerNames.h"
#include "platform/Output.h"

namespace {
void WritePart(const char *bytes, std::size_t count, bool toStandardError)
{
    if (toStandardError)
        (void)WriteToStandardError(reinterpret_cast<const unsigned char *>(bytes), count);
    else
        WriteBytes(bytes, count);
}

// Text to standard output or standard error, each LF written as LineEnd.
void WriteLines(const char *text, bool toStandardError)
{
    for (;;) {
        std::size_t line = std::strcspn(text, "\n");
        WritePart(text, line, toStandardError);
        if (text[line] == '\0')
            return;
        WritePart(LineEnd, sizeof LineEnd - 1, toStandardError);
        text += line + 1;
    }
}
}

void Say(const char *text)
{
    WriteLines(text, false);
}

void SayOnStandardError(const char *text)
{
    WriteLines(text, true);
}

void SayNumber(unsigned long number)
{
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    WriteBytes(digits + at, sizeof digits - at);
}

void SayShown(const char *bytes, std::size_t count)
{
    static const char Hex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < count; ++at) {
        unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte == '\r') {
            Say("\\r");
        } else if (byte == '\\') {
            Say("\\\\");
        } else if (byte >= 0x20 && byte < 0x7F) {
            WriteBytes(&byte, 1);
        } else {
            char shown[4] = {'\\', 'x', Hex[byte >> 4], Hex[byte & 15]};
            WriteBytes(shown, sizeof shown);
        }
    }
}

void SayShellWord(const char *word)
{
    bool plain = word[0] != '\0';
    for (const char *at = word; *at != '\0'; ++at) {
        char c = *at;
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::strchr(ShellPlainMarks, c) != nullptr;
        plain = plain && safe;
    }
    if (plain) {
        Say(word);
        return;
    }
    Say(ShellQuote);
    for (const char *at = word; *at != '\0'; ++at) {
        if (*at == ShellQuote[0])
            Say(ShellQuoteInQuotes);
        else
            WriteBytes(at, 1);
    }
    Say(ShellQuote);
}

void Complain(const char *first, const char *second, const char *third, const char *fourth)
{
    const char *parts[] = {"bbspg-new: ", first, second, third, fourth, "\n"};
    for (const char *part : parts) {
        if (part != nullptr)
            SayOnStandardError(part);
    }
}
