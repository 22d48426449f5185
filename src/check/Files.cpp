// The files of the run modes: the user file and the section text of RunMode
// 1, the command file of RunMode 2.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "actions/UserSection.h"
#include "check/Report.h"
#include "check/Setup.h"
#include "check/TextFacts.h"
#include "platform/Arguments.h"
#include "platform/OpenFile.h"
#include "text/Words.h"

namespace {

constexpr int NarrowRecord = 360;
constexpr int WideRecord = 380;
constexpr int Numbers = 256;

TextFile Text;
TextFacts Facts;
FileName UserFileName;
bool Covered[Numbers];

void CopyName(FileName &to, const FileName &from)
{
    std::memcpy(to.Chars, from.Chars, from.Length + 1);
    to.Length = from.Length;
    to.Fault = from.Fault;
}

// Whether bytes look like the callsign at the start of a user record: one
// to seven letters and digits, a digit among them, then a zero byte.
bool LooksLikeCallsign(const unsigned char *bytes, std::size_t count)
{
    std::size_t length = 0;
    bool digit = false;
    while (length < count && length < 7 && bytes[length] != 0) {
        unsigned char c = bytes[length];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
        digit = digit || (c >= '0' && c <= '9');
        ++length;
    }
    return length > 0 && digit && (length == 7 || (length < count && bytes[length] == 0));
}

bool CallsignAt(OpenedFile &file, std::int64_t offset)
{
    unsigned char bytes[8] = {};
    std::int64_t got = ReadFileBytesAt(file, offset, bytes, sizeof bytes);
    return got > 0 && LooksLikeCallsign(bytes, static_cast<std::size_t>(got));
}

void PrintRecords(std::int64_t size, int recordSize)
{
    PrintNumber(size / recordSize);
    Print(recordSize == NarrowRecord ? " records of 360 bytes" : " records of 380 bytes (64-bit FBB)");
}

// What a selector selects, tried on a header of its own.
bool SelectsAnything(const Text255 &selector)
{
    Text255 header = TextOf("@@ ");
    TextAppend(header, selector);
    for (int n = 0; n < Numbers; ++n)
        if (HeaderSelects(header, static_cast<std::uint8_t>(n)))
            return true;
    return false;
}

bool AllDigits(const Text255 &text)
{
    for (int i = 0; i < text.Length; ++i)
        if (text.Chars[i] < '0' || text.Chars[i] > '9')
            return false;
    return text.Length > 0;
}

void CheckSelectors(const Text255 &header, int line)
{
    int words = WordCount(header);
    if (words < 2) {
        BeginFinding(Facts.Name, line, Severity::Warning);
        Print("a header without selectors selects no number; write the numbers behind \"@@\", or \"@@ @@\" for "
              "every number");
        EndLine();
        return;
    }
    for (int w = 2; w <= words; ++w) {
        Text255 selector = ExtractWords(header, w, 1);
        if (w == 2 && TextEquals(selector, TextOf("@@")))
            return;
        if (SelectsAnything(selector))
            continue;
        BeginFinding(Facts.Name, line, Severity::Warning);
        Print("the selector ");
        PrintQuoted(selector);
        int spaces = TextSearch(selector, TextOf(" "));
        if (spaces != 0) {
            Print(" carries the spaces at the end of the line and so selects nothing; remove them");
        } else if (TextEquals(selector, TextOf("@@"))) {
            Print(" selects nothing: \"@@\" selects every number only as the header's second word");
        } else if (!AllDigits(selector)) {
            Print(" is no number and selects nothing; a selector is the beginning of the numbers it selects");
        } else {
            Print(" selects nothing: a caller's number has at most three digits and no leading zero");
        }
        EndLine();
    }
}

// Marks what the header selects; false when it selects nothing new.
bool CoverHeader(const Text255 &header)
{
    bool any = false;
    bool added = false;
    for (int n = 0; n < Numbers; ++n) {
        if (!HeaderSelects(header, static_cast<std::uint8_t>(n)))
            continue;
        any = true;
        if (!Covered[n])
            added = true;
        Covered[n] = true;
    }
    return !any || added;
}

void PrintRange(int first, int last, bool &any)
{
    Print(any ? ", " : "");
    PrintNumber(first);
    if (last != first) {
        Print("-");
        PrintNumber(last);
    }
    any = true;
}

// The numbers no header selects, as ranges, in the order 1 to 255 then 0
// (the language byte 255).
void ReportUncovered()
{
    int missing = 0;
    for (bool covered : Covered)
        missing += covered ? 0 : 1;
    if (missing == 0)
        return;
    BeginFinding(Facts.Name, 0, Severity::Warning);
    Print("no section selects the numbers ");
    bool any = false;
    for (int n = 1; n < Numbers;) {
        if (Covered[n]) {
            ++n;
            continue;
        }
        int first = n;
        while (n + 1 < Numbers && !Covered[n + 1])
            ++n;
        PrintRange(first, n, any);
        ++n;
    }
    if (!Covered[0])
        PrintRange(0, 0, any);
    Print(" (a caller's number is the language byte of the user record plus one): those callers get no text; a "
          "last header \"@@ @@\" selects every number");
    EndLine();
}

// The file of the run mode could not be opened: the runtime error report
// every caller gets, with the error number err and the code location.
void ReportUnopened(const char *file, int err, const char *location)
{
    BeginFinding(Facts.Name, 0, Severity::Error);
    Print(file);
    Print(" cannot be opened: every caller that no exception diverts gets \"Runtime error ");
    PrintNumber(err / 100);
    PrintNumber(err / 10 % 10);
    PrintNumber(err % 10);
    Print(location);
    Print("\" and status ");
    PrintNumber(err);
    Print("; write it beside the program, named after it");
    EndLine();
}

}  // namespace

void CheckUserFile(const Setup &setup)
{
    OpenedFile file;
    int err = OpenInputFile(PartOf(setup.Values.SystemDir), "INF.SYS", file);
    CopyName(UserFileName, NameOpenedLast());
    Print("User file      ");
    PrintName(UserFileName);
    if (err != 0) {
        Print("  (cannot be opened)");
        EndLine();
        BeginFinding(setup.Configuration, setup.Lines.SystemDir, Severity::Error);
        Print("the user file ");
        PrintName(UserFileName);
        Print(" cannot be opened (nor its name with inf.sys in lower case): every caller gets \"Error !!! Cannot "
              "find INF.SYS file !!!\"; set SystemDir to the folder of the BBS's inf.sys, with its closing \"/\"");
        EndLine();
        return;
    }
    std::int64_t size = file.Size;
    bool narrow = size % NarrowRecord == 0;
    bool wide = size % WideRecord == 0;
    Print("  (");
    PrintNumber(size);
    Print(" bytes");
    if (size > 0 && narrow != wide) {
        Print(", ");
        PrintRecords(size, narrow ? NarrowRecord : WideRecord);
    }
    Print(")");
    EndLine();
    if (size == 0) {
        BeginFinding(UserFileName, 0, Severity::Error);
        Print("the user file is empty: every caller gets \"Runtime error 100 at 0004:0003.\" and status 100");
        EndLine();
    } else if (!narrow && !wide) {
        BeginFinding(UserFileName, 0, Severity::Warning);
        Print("the size is a whole number of neither 360- nor 380-byte records: the last record is cut, and the "
              "program cannot tell the layout from the size; is this the BBS's user file?");
        EndLine();
    } else if (narrow && wide) {
        bool narrowCall = CallsignAt(file, NarrowRecord);
        bool wideCall = CallsignAt(file, WideRecord);
        if (narrowCall == wideCall) {
            BeginFinding(UserFileName, 0, Severity::Warning);
            Print("the layout (records of 360 or of 380 bytes) cannot be told from the file: each caller is read "
                  "in the layout in which the caller's own record begins with the callsign, else in that of 360");
            EndLine();
        } else {
            Print("               ");
            PrintRecords(size, narrowCall ? NarrowRecord : WideRecord);
            Print(", by the callsign of record 1");
            EndLine();
        }
    }
    CloseInputFile(file);
}

void CheckSectionText(const Setup &setup, std::int64_t &largestOutput)
{
    int err = OpenTextFacts(Text, Facts, FileKind::SectionText, BasePath(), ".TXT");
    Print("Section text   ");
    PrintName(Facts.Name);
    EndLine();
    if (err != 0) {
        ReportUnopened("the section text", err, " at 0003:0001.");
        return;
    }
    std::memset(Covered, 0, sizeof Covered);
    Text255 line;
    int headers = 0;
    std::int64_t sectionBytes = 0;
    while (ReadFactLine(Text, Facts, line)) {
        if (IsSectionHeader(line)) {
            ++headers;
            largestOutput = sectionBytes > largestOutput ? sectionBytes : largestOutput;
            sectionBytes = 0;
            CheckSelectors(line, Facts.Lines);
            if (!CoverHeader(line)) {
                BeginFinding(Facts.Name, Facts.Lines, Severity::Warning);
                Print("this section is never shown: every number its header selects is selected by an earlier "
                      "header, and the first one wins");
                EndLine();
            }
            continue;
        }
        if (headers == 0)
            continue;  // never written
        sectionBytes += line.Length + 2;
        CheckHostText(setup, Facts.Name, Facts.Lines, line);
    }
    largestOutput = sectionBytes > largestOutput ? sectionBytes : largestOutput;
    FinishTextFacts(Text, Facts);
    if (headers == 0) {
        BeginFinding(Facts.Name, 0, Severity::Error);
        Print("no header line (a line that begins with \"@@\"): the program never shows any of it");
        EndLine();
        return;
    }
    ReportUncovered();
}

void CheckCommandFile(const Setup &setup, std::int64_t &largestOutput)
{
    int err = OpenTextFacts(Text, Facts, FileKind::CommandFile, BasePath(), ".CMD");
    Print("Command file   ");
    PrintName(Facts.Name);
    EndLine();
    if (err != 0) {
        ReportUnopened("the command file", err, " at 0002:0001.");
        return;
    }
    Text255 line;
    while (ReadFactLine(Text, Facts, line))
        CheckHostText(setup, Facts.Name, Facts.Lines, line);
    FinishTextFacts(Text, Facts);
    largestOutput = RelayOutputBytes();
}
