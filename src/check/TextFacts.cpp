// Line ends, long lines and Ctrl-Z in the program's text files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "check/TextFacts.h"

#include <cstring>

#include "check/Watch.h"
#include "platform/CheckedSystem.h"
#include "platform/CheckHooks.h"
#include "platform/TextLineFacts.h"

// Reads a text file through the program's own reader and gathers what its line ends and lengths
// reveal. OpenTextFacts comes first, ReadFactLine then repeats until it gives false, and
// FinishTextFacts judges the whole and closes the file. Long lines are reported as they are read.
// LineEndSeverity is left alone on opening, so a caller's choice stays.
int OpenTextFacts(TextFile &file, TextFacts &facts, FileKind kind, NamePart prefix, const char *fixedName)
{
    int err = OpenTextFile(file, kind, prefix, fixedName);
    const FileName &name = NameOpenedLast();
    std::memcpy(facts.Name.Chars, name.Chars, name.Length + 1);
    facts.Name.Length = name.Length;
    facts.Name.Fault = name.Fault;
    // After a failed open the state of the name itself is noted, so a file that appears during the
    // check is noticed too.
    WatchFile(facts.Name, err == 0 ? &file.File : nullptr);
    facts.Lines = 0;
    facts.CarriageReturn = false;
    facts.LineFeed = false;
    return err;
}

bool ReadFactLine(TextFile &file, TextFacts &facts, Text255 &line)
{
    if (TextFileAtEnd(file))
        return false;
    TextLineFacts lineFacts;
    ReadTextLineWithFacts(file, line, lineFacts);
    ++facts.Lines;
    if (lineFacts.End == TextLineEnd::CarriageReturn)
        facts.CarriageReturn = true;
    // The reader takes an LF behind a CR as part of the line end, so one left inside a line had no
    // CR in front of it.
    if (std::memchr(line.Chars, '\n', line.Length) != nullptr)
        facts.LineFeed = true;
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

void FinishTextFacts(TextFile &file, TextFacts &facts)
{
    // Stopped in front of a Ctrl-Z: the text ends there, and whatever
    // follows it is never read. One Ctrl-Z as the last byte is the DOS
    // habit and hides nothing.
    std::int64_t at = file.BufferOffset + static_cast<std::int64_t>(file.Start);
    // The 1 is the Ctrl-Z itself. At offset 100 in a file of 150 bytes, 49 are hidden; at offset
    // 149, none, and no finding is given.
    std::int64_t behind = file.File.Size - at - 1;
    if (TextFileAtEnd(file) && file.Start < file.End && behind > 0) {
        BeginFinding(facts.Name, facts.Lines + 1, Severity::Warning);
        Print("a Ctrl-Z (byte 26) ends the text here: the program never reads the ");
        PrintNumber(behind);
        Print(" bytes behind it; remove it if they are meant to be read");
        EndLine();
    }
    // A single CR as line end is enough to drop this finding, since the file is then not read as
    // one line.
    if (facts.LineFeed && !facts.CarriageReturn) {
        BeginFinding(facts.Name, 1, facts.LineEndSeverity);
        Print("the lines end in LF alone (written on Linux): the program ends a line only at a CR, "
              "so it reads the whole file as one line; ");
        if (CheckForWindows) {
            Print("save it again with Windows (CR LF) line ends");
        } else {
            // The pattern replaces any CRs at the end of a line by exactly one, so running it
            // twice does no harm.
            Print("convert it with: sed -i 's/\\r*$/\\r/' ");
            PrintShellWord(facts.Name);
            Print(" (or: unix2dos ");
            PrintShellWord(facts.Name);
            Print(")");
        }
        EndLine();
    }
    CloseTextFile(file);
}
