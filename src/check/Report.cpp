// The check's output.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/Report.h"

#include <cstring>

#include "platform/CheckedSystem.h"
#include "platform/Output.h"

namespace {

constexpr int KindCount = static_cast<int>(Repeats::SectionNeverShown) + 1;
// Findings of one kind shown before the rest are only counted.
constexpr int ShownOfAKind = 5;

int Counts[2] = {0, 0};
int Shown[KindCount];
std::int64_t Hidden[KindCount];
Severity HiddenSeverity[KindCount];
FileName FirstOfKind[KindCount];
int FirstLineOfKind[KindCount];
// A finding beyond the few of its kind: nothing of it is written.
bool Muted = false;
bool ToStandardError = false;

enum class Style {
    Plain,        // CR, LF, tab and the backslash as \r, \n, \t and a doubled one
    DoubleQuoted, // the same, and " as \"
    ShellQuoted,  // inside '...' of the shell, every byte printable
    ShellEscaped, // inside $'...' of the shell
    Name,         // as Plain, but on Windows, whose folders it separates, the backslash as it is
};

void EmitAsIs(const void *bytes, std::size_t count)
{
    if (ToStandardError)
        WriteToStandardError(static_cast<const unsigned char *>(bytes), count);
    else
        WriteBytes(bytes, count);
}

// Every LF that reaches here ends a line of the report (a file's own LF is
// shown as \n): on Windows it ends as Windows' text files end their lines.
void Emit(const void *bytes, std::size_t count)
{
    if (Muted)
        return;
    const char *chars = static_cast<const char *>(bytes);
    while (CheckForWindows && count > 0) {
        const void *feed = std::memchr(chars, '\n', count);
        if (feed == nullptr)
            break;
        std::size_t line = static_cast<std::size_t>(static_cast<const char *>(feed) - chars);
        EmitAsIs(chars, line);
        EmitAsIs("\r\n", 2);
        chars += line + 1;
        count -= line + 1;
    }
    EmitAsIs(chars, count);
}

// Characters that show nothing or move the text about: a terminal must
// never get them unseen.
bool IsPrintableCode(std::uint32_t code)
{
    if (code <= 0x9F)
        return false;  // C1 controls (C0 never comes here)
    if (code == 0x061C || (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
        (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB) ||
        (code >= 0xE0000 && code <= 0xE007F))
        return false;  // invisible formatting, bidirectional controls, line separators, tags
    return (code & 0xFFFE) != 0xFFFE && !(code >= 0xFDD0 && code <= 0xFDEF);  // noncharacters
}

// The length of the printable UTF-8 character that begins at bytes, or 0
// when none does (a byte of no valid, printable sequence).
std::size_t PrintableCharacter(const unsigned char *bytes, std::size_t count)
{
    unsigned char lead = bytes[0];
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    std::size_t length;
    std::uint32_t code;
    std::uint32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (count < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (bytes[i] & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || !IsPrintableCode(code))
        return 0;
    return length;
}

bool AllPrintable(const unsigned char *bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count;) {
        std::size_t length = PrintableCharacter(bytes + i, count - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void EmitHex(unsigned char c)
{
    static const char Hex[] = "0123456789ABCDEF";
    char escape[] = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
    Emit(escape, sizeof escape);
}

// The escape of one byte that is not shown as it is; null for \xNN.
const char *EscapeOf(unsigned char c, Style style)
{
    if (style == Style::ShellQuoted)
        return c == '\'' ? "'\\''" : nullptr;
    if (style == Style::ShellEscaped)
        return c == '\\' ? "\\\\" : c == '\'' ? "\\'" : nullptr;
    switch (c) {
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\\':
        return style == Style::Name && CheckForWindows ? nullptr : "\\\\";
    case '"':
        return style == Style::DoubleQuoted ? "\\\"" : nullptr;
    default:
        return nullptr;
    }
}

// Writes bytes in style; with lineBreaks, a line break of the report's own
// follows each LF.
void PrintBytes(const unsigned char *bytes, std::size_t count, Style style, bool lineBreaks = false)
{
    for (std::size_t i = 0; i < count;) {
        unsigned char c = bytes[i];
        const char *escape = EscapeOf(c, style);
        std::size_t length = escape != nullptr ? 0 : PrintableCharacter(bytes + i, count - i);
        if (escape != nullptr) {
            Emit(escape, std::strlen(escape));
            ++i;
        } else if (length > 0) {
            Emit(bytes + i, length);
            i += length;
        } else {
            EmitHex(c);
            ++i;
        }
        if (lineBreaks && c == '\n')
            EndLine();
    }
}

bool IsPlainShellByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_-./+,:@%=", c) != nullptr;
}

}  // namespace

void Print(const char *text)
{
    Emit(text, std::strlen(text));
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
        Emit(&digits[--count], 1);
}

void PrintPart(NamePart part)
{
    PrintBytes(part.Chars, part.Length, Style::Plain);
}

void PrintNamePart(NamePart part)
{
    PrintBytes(part.Chars, part.Length, Style::Name);
}

void PrintName(const FileName &name)
{
    PrintNamePart({reinterpret_cast<const unsigned char *>(name.Chars), name.Length});
}

void PrintShellWord(const FileName &name)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(name.Chars);
    bool plain = name.Length > 0;
    for (std::size_t i = 0; i < name.Length; ++i)
        plain = plain && IsPlainShellByte(bytes[i]);
    if (plain) {
        Emit(bytes, name.Length);
        return;
    }
    bool printable = AllPrintable(bytes, name.Length);
    Print(printable ? "'" : "$'");
    PrintBytes(bytes, name.Length, printable ? Style::ShellQuoted : Style::ShellEscaped);
    Print("'");
}

void PrintQuoted(const Text255 &text)
{
    Print("\"");
    PrintBytes(text.Chars, text.Length, Style::DoubleQuoted);
    Print("\"");
}

void PrintVisible(const unsigned char *bytes, std::size_t count)
{
    PrintBytes(bytes, count, Style::Plain, true);
}

void EndLine()
{
    if (Muted) {
        Muted = false;
        return;
    }
    Emit("\n", 1);
}

void PrintOnStandardError()
{
    ToStandardError = true;
}

namespace {
void PrintPlace(const FileName &file, int line)
{
    PrintName(file);
    if (line > 0) {
        Print(":");
        PrintNumber(line);
    }
}
}

void BeginFinding(const FileName &file, int line, Severity severity, Repeats kind)
{
    ++Counts[severity == Severity::Error ? 1 : 0];
    if (kind != Repeats::Once) {
        int k = static_cast<int>(kind);
        if (Shown[k] == ShownOfAKind) {
            ++Hidden[k];
            HiddenSeverity[k] = severity;
            Muted = true;
            return;
        }
        if (Shown[k]++ == 0) {
            FormFileName(FirstOfKind[k], {reinterpret_cast<const unsigned char *>(file.Chars), file.Length}, PartOf(""));
            FirstLineOfKind[k] = line;
        }
    }
    PrintPlace(file, line);
    Print(severity == Severity::Error ? ": error: " : ": warning: ");
}

void BeginNote(const FileName &file, int line)
{
    PrintPlace(file, line);
    Print(": note: ");
}

void ShowHiddenFindings()
{
    for (int k = 0; k < KindCount; ++k) {
        if (Hidden[k] == 0)
            continue;
        Print("... and ");
        PrintNumber(Hidden[k]);
        Print(HiddenSeverity[k] == Severity::Error ? " more error" : " more warning");
        if (Hidden[k] != 1)
            Print("s");
        Print(" of the kind of ");
        PrintName(FirstOfKind[k]);
        if (FirstLineOfKind[k] > 0) {
            Print(":");
            PrintNumber(FirstLineOfKind[k]);
        }
        Print(", not shown");
        EndLine();
    }
}

int FindingCount(Severity severity)
{
    return Counts[severity == Severity::Error ? 1 : 0];
}
