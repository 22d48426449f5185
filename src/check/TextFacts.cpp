// Line ends, long lines, a byte-order mark and Ctrl-Z in the program's text
// files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/TextFacts.h"

#include <cstring>

#include "actions/UserSection.h"
#include "check/Watch.h"
#include "platform/CheckedSystem.h"

namespace {

// The UTF-8 byte-order mark, which Windows Notepad writes in front of a file
// it saves as UTF-8.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int ByteOrderMarkLength = 3;

// How the sysop mends the line ends of the file.
void PrintLineEndAdvice(const TextFacts &facts)
{
    if (CheckForWindows) {
        Print("save it again with Windows (CR LF) line ends");
        return;
    }
    Print("convert it with: sed -i 's/\\r*$/\\r/' ");
    PrintShellWord(facts.Name);
    Print(" (or: unix2dos ");
    PrintShellWord(facts.Name);
    Print(")");
}

// The program takes a byte-order mark for three characters of the first
// line: what that does depends on the file.
void CheckByteOrderMark(const TextFacts &facts, const Text255 &line)
{
    if (line.Length < ByteOrderMarkLength || std::memcmp(line.Chars, ByteOrderMark, ByteOrderMarkLength) != 0)
        return;
    Text255 behind = TextPart(line, ByteOrderMarkLength + 1, line.Length - ByteOrderMarkLength);
    if (facts.Kind == FileKind::SectionText && !IsSectionHeader(behind))
        return;  // a line in front of the first header is never written
    Severity severity = facts.Kind == FileKind::CommandFile ? Severity::Error : Severity::Warning;
    BeginFinding(facts.Name, 1, severity);
    Print("the file begins with a UTF-8 byte-order mark (the bytes EF BB BF, as Windows Notepad saves it): the "
          "program reads them as the first characters of line 1, so ");
    if (facts.Kind == FileKind::CommandFile) {
        Print("it writes them in front of the first command, ");
        PrintQuoted(line);
        Print(", to every caller that no exception diverts");
    } else if (facts.Kind == FileKind::SectionText) {
        PrintQuoted(line);
        Print(" is no header, and the section it begins is never shown");
    } else if (TextChar(behind, 1) == '#') {
        PrintQuoted(line);
        Print(" is no comment but SystemDir, and each setting behind it is read from the line meant for the one "
              "before");
    } else {
        Print("SystemDir reads as ");
        PrintQuoted(line);
    }
    if (CheckForWindows) {
        Print("; save the file again without a byte-order mark (in Notepad's Save As, the encoding ANSI)");
    } else {
        Print("; save the file without a byte-order mark (as ANSI), or remove it with: "
              "sed -i '1s/^\\xEF\\xBB\\xBF//' ");
        PrintShellWord(facts.Name);
    }
    EndLine();
}

}  // namespace

int OpenTextFacts(TextFile &file, TextFacts &facts, FileKind kind, NamePart prefix, const char *fixedName)
{
    int err = OpenTextFile(file, kind, prefix, fixedName);
    const FileName &name = *file.File.Name;
    std::memcpy(facts.Name.Chars, name.Chars, name.Length + 1);
    facts.Name.Length = name.Length;
    facts.Name.Fault = name.Fault;
    WatchFile(facts.Name, err == 0 ? &file.File : nullptr);
    facts.Kind = kind;
    facts.Lines = 0;
    facts.CarriageReturn = false;
    facts.LineFeedLine = 0;
    facts.LineFeedLines = 0;
    facts.EndedAtCtrlZ = false;
    return err;
}

bool ReadFactLine(TextFile &file, TextFacts &facts, Text255 &line)
{
    if (TextFileAtEnd(file))
        return false;
    TextLineFacts lineFacts = ReadTextLineExactly(file, line);
    ++facts.Lines;
    facts.EndedAtCtrlZ = lineFacts.End == TextLineEnd::EndOfText;
    if (lineFacts.End == TextLineEnd::CarriageReturn)
        facts.CarriageReturn = true;
    if (std::memchr(line.Chars, '\n', line.Length) != nullptr) {
        facts.LineFeedLine = facts.LineFeedLine == 0 ? facts.Lines : facts.LineFeedLine;
        ++facts.LineFeedLines;
    }
    if (facts.Lines == 1)
        CheckByteOrderMark(facts, line);
    if (lineFacts.Length > TextCapacity) {
        BeginFinding(facts.Name, facts.Lines, Severity::Warning, Repeats::LongLine);
        Print("line of ");
        PrintNumber(static_cast<std::int64_t>(lineFacts.Length));
        Print(" characters: the program reads its first 255 and skips the other ");
        PrintNumber(static_cast<std::int64_t>(lineFacts.Length - TextCapacity));
        Print("; split it or shorten it");
        EndLine();
    }
    return true;
}

bool LinuxLineEndsOnly(const TextFacts &facts)
{
    return facts.LineFeedLines > 0 && !facts.CarriageReturn;
}

void FinishTextFacts(TextFile &file, TextFacts &facts)
{
    // Stopped in front of a Ctrl-Z: the text ends there, and whatever
    // follows it is never read. One Ctrl-Z as the last byte is the DOS
    // habit and hides nothing. It stands in the last line read when it
    // ended that line, else at the start of the next.
    std::int64_t at = file.BufferOffset + static_cast<std::int64_t>(file.Start);
    std::int64_t behind = file.File.Size - at - 1;
    if (TextFileAtEnd(file) && file.Start < file.End && behind > 0) {
        BeginFinding(facts.Name, facts.EndedAtCtrlZ ? facts.Lines : facts.Lines + 1, Severity::Warning);
        Print("a Ctrl-Z (byte 26) ends the text here: the program never reads the ");
        PrintNumber(behind);
        Print(behind == 1 ? " byte behind it; remove it if that byte is meant to be read"
                          : " bytes behind it; remove it if they are meant to be read");
        EndLine();
    }
    if (LinuxLineEndsOnly(facts)) {
        BeginFinding(facts.Name, 1, facts.LineEndSeverity);
        Print("the lines end in LF alone (written on Linux): the program ends a line only at a CR, "
              "so it reads the whole file as one line; ");
        PrintLineEndAdvice(facts);
        EndLine();
    } else if (facts.LineFeedLines > 0) {
        BeginFinding(facts.Name, facts.LineFeedLine, Severity::Warning);
        Print("a line feed (LF) without a CR in front of it");
        if (facts.LineFeedLines > 1) {
            Print(", here and in ");
            PrintNumber(facts.LineFeedLines - 1);
            Print(facts.LineFeedLines == 2 ? " more line" : " more lines");
        }
        Print(": the program ends a line only at a CR, so it reads the text on both sides of the LF as one line; ");
        PrintLineEndAdvice(facts);
        EndLine();
    }
    CloseTextFile(file);
}
