// The files of the run modes: the user file and the section text of RunMode
// 1, the command file of RunMode 2.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "actions/UserRecord.h"
#include "actions/UserSection.h"
#include "check/Report.h"
#include "check/Setup.h"
#include "check/TextFacts.h"
#include "check/Watch.h"
#include "config/Messages.h"
#include "platform/Arguments.h"
#include "platform/CheckedSystem.h"
#include "platform/Failure.h"
#include "platform/FileState.h"
#include "platform/OpenFile.h"
#include "platform/RecordFile.h"
#include "text/Numbers.h"
#include "text/Words.h"

namespace {

// A section number is a uint8_t, so it runs from 0 to 255 and can index the arrays of this size
// directly.
constexpr int Numbers = 256;
constexpr int NarrowRecord = static_cast<int>(NarrowRecordSize);
constexpr int WideRecord = static_cast<int>(WideRecordSize);

// Text and Facts serve the section text and the command file in turn. The helpers below take the
// file name for their findings from Facts.Name, so OpenTextFacts must have run before them, even
// if it failed to open the file.
TextFile Text;
TextFacts Facts;
FileName UserFileName;
// Covered[n] is true once a header read so far selects n. The first matching header wins, so
// headers must be added in file order.
bool Covered[Numbers];

// The numbers a selector selects, found by the program's own rule once for
// each selector text: a text of many sections repeats a few selectors.
struct Selection {
    int Count;                    // how many numbers it selects
    std::uint8_t Number[Numbers]; // those numbers
};

// Entries are filled once and never cleared. That is sound because a selection depends on the
// selector's text alone, not on the file or line it came from.
struct CachedSelection {
    bool Filled = false;
    Text255 Selector;
    Selection Numbers;
};

constexpr std::size_t CacheSize = 4096;
CachedSelection Cache[CacheSize];
Text255 Digits[Numbers];  // the decimal text of each number, as the program forms it
bool DigitsFormed = false;

// Each byte is mixed in by xor and then multiplication, so the order of the bytes counts. The
// unsigned arithmetic wraps, which is well defined, and the remainder keeps the result within 0 to
// 4095; an empty text gives 3525.
std::size_t HashOf(const Text255 &text)
{
    std::size_t hash = 2166136261u;
    for (int i = 0; i < text.Length; ++i)
        hash = (hash ^ text.Chars[i]) * 16777619u;
    return hash % CacheSize;
}

// Tries all 256 numbers in rising order, so Count can reach 256 at most and Number cannot
// overflow. The selector "12" gives 12 and 120 to 129, eleven numbers; "25" gives 25 and 250 to
// 255, seven.
void Select(const Text255 &selector, Selection &selection)
{
    if (!DigitsFormed) {
        for (int n = 0; n < Numbers; ++n)
            Digits[n] = IntToText(n);
        DigitsFormed = true;
    }
    selection.Count = 0;
    for (int n = 0; n < Numbers; ++n)
        if (SelectorSelects(selector, Digits[n]))
            selection.Number[selection.Count++] = static_cast<std::uint8_t>(n);
}

// Looks in up to eight neighbouring slots, wrapping at the end of the table. The reference may
// point to the shared static uncached, which a later call can overwrite, so a caller must finish
// with it before asking for another selector.
const Selection &SelectionOf(const Text255 &selector)
{
    static Selection uncached;
    std::size_t at = HashOf(selector);
    for (std::size_t probe = 0; probe < 8; ++probe) {
        CachedSelection &entry = Cache[(at + probe) % CacheSize];
        if (entry.Filled && TextEquals(entry.Selector, selector))
            return entry.Numbers;
        // Since no entry is ever removed, the first unfilled slot proves that the selector is not
        // stored further along, and it can take this slot.
        if (!entry.Filled) {
            entry.Filled = true;
            entry.Selector = selector;
            Select(selector, entry.Numbers);
            return entry.Numbers;
        }
    }
    // All eight slots hold other selectors: the answer is worked out afresh each time, which costs
    // time but changes no result.
    Select(selector, uncached);
    return uncached;
}

void CopyName(FileName &to, const FileName &from)
{
    // One byte more than Length is copied, so that the terminator behind the characters comes
    // along.
    std::memcpy(to.Chars, from.Chars, from.Length + 1);
    to.Length = from.Length;
    to.Fault = from.Fault;
}

// Whether bytes look like the callsign at the start of a user record: up to
// its length of letters and digits, a digit among them, then a zero byte.
bool LooksLikeCallsign(const unsigned char *bytes, std::size_t count)
{
    std::size_t length = 0;
    bool digit = false;
    while (length < count && length < RecordCallLength && bytes[length] != 0) {
        unsigned char c = bytes[length];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
        digit = digit || (c >= '0' && c <= '9');
        ++length;
    }
    // Seven characters fill the field and need no zero byte; a shorter callsign must have its zero
    // within the bytes given. "AB1CD" and a zero passes, "ABCD" and a zero fails for want of a
    // digit, and an empty field fails too.
    return length > 0 && digit && (length == RecordCallLength || (length < count && bytes[length] == 0));
}

// The most the check reads of a user file whose size the system gives as 0,
// to find how many bytes it holds: more than a BBS's user file ever holds.
constexpr std::int64_t ReadableLimit = 64 * 1024 * 1024;

// How many bytes the file holds, found by reading it to its end (the program
// reads records by their position and finds them whatever size the system
// gives); -1 when a read fails, more than ReadableLimit when it goes on
// beyond that.
std::int64_t BytesByReading(OpenedFile &file)
{
    static unsigned char chunk[64 * 1024];
    std::int64_t total = 0;
    while (total <= ReadableLimit) {
        std::int64_t got = ReadFileBytesAt(file, total, chunk, sizeof chunk);
        if (got <= 0)
            return got < 0 ? -1 : total;
        total += got;
    }
    return total;
}

bool CallsignAt(OpenedFile &file, std::int64_t offset)
{
    unsigned char bytes[RecordCallLength + 1] = {};
    std::int64_t got = ReadFileBytesAt(file, offset, bytes, sizeof bytes);
    // Only the bytes really read are judged, so a short read near the end of the file is allowed,
    // while a failed or empty one counts as no callsign.
    return got > 0 && LooksLikeCallsign(bytes, static_cast<std::size_t>(got));
}

void PrintRecords(std::int64_t size, int recordSize)
{
    PrintNumber(size / recordSize);
    Print(size / recordSize == 1 ? " record" : " records");
    Print(recordSize == NarrowRecord ? " of 360 bytes" : " of 380 bytes (64-bit FBB)");
}

// Record 0 begins with the callsign in both layouts, so the program takes the
// 380-byte layout for it only from the size, when that is a multiple of 380
// and not of 360. In a 64-bit BBS's file of another size the caller of
// record 0 is read in the 360-byte layout: what that caller gets against
// what the file's own layout gives. The size is the file's own, or 0 when
// the system gives none; shownBy says what shows the layout of 380.
void ReportRecordZero(OpenedFile &file, std::int64_t size, const char *shownBy)
{
    unsigned char record[WideRecordSize] = {};
    if (ReadBytesAt(file, FileKind::UserFile, 0, record, sizeof record) != sizeof record ||
        !LooksLikeCallsign(record, RecordCallLength + 1))
        return;
    BeginFinding(UserFileName, 0, Severity::Warning);
    Print("record 0, of ");
    PrintQuoted(TextOfBytes(record, RecordCallsignLength(record)));
    Print(", is read in the layout of 360 bytes, since ");
    if (size > 0) {
        Print("the size, ");
        PrintNumber(size);
        Print(" bytes, is a whole number of 360-byte records too");
    } else {
        Print("the system gives the file's size as 0");
    }
    Print(": that caller gets section number ");
    PrintNumber(SectionNumberOf(record[NarrowLanguageOffset]));
    Print(" (byte 93 plus one), where the layout of 380 bytes, which ");
    Print(shownBy);
    Print(" shows, gives ");
    PrintNumber(SectionNumberOf(record[WideLanguageOffset]));
    Print(" (byte 109 plus one); ");
    Print(size > 0 ? "once FBB adds the next new user's record at the end of the file, the size is a multiple of "
                     "380 alone and record 0 is read in that layout (see bbspg(1))"
                   : "keep the user file where the system gives its size");
    EndLine();
}

bool AllDigits(const Text255 &text)
{
    for (int i = 0; i < text.Length; ++i)
        if (text.Chars[i] < '0' || text.Chars[i] > '9')
            return false;
    // An empty text has no character that fails the loop, so it is refused here.
    return text.Length > 0;
}

// The selectors of a header, each checked, and the numbers the header
// selects marked in selected; false when it selects none.
bool CheckSelectors(const Text255 &header, int line, bool (&selected)[Numbers])
{
    std::memset(selected, 0, sizeof selected);
    if (WordCount(header) < 2) {
        BeginFinding(Facts.Name, line, Severity::Warning, Repeats::HeaderSelects);
        Print("a header without selectors selects no number; write the numbers behind \"@@\", or \"@@ @@\" for "
              "every number");
        EndLine();
        return false;
    }
    bool any = false;
    int word = 2;
    // WordAt takes the position of the word in at and moves it on to the next word; 0 ends the
    // loop. The count in word must keep step, since "@@" has its special meaning only as word 2.
    for (int at = WordPos(header, word); at != 0; ++word) {
        Text255 selector = WordAt(header, at, at);
        if (SelectsEveryNumber(selector, word)) {
            // Every number is now selected, so the words behind this one can add nothing and are
            // not looked at.
            std::memset(selected, 1, sizeof selected);
            return true;
        }
        const Selection &selection = SelectionOf(selector);
        if (selection.Count > 0) {
            for (int i = 0; i < selection.Count; ++i)
                selected[selection.Number[i]] = true;
            any = true;
            continue;
        }
        BeginFinding(Facts.Name, line, Severity::Warning, Repeats::HeaderSelects);
        Print("the selector ");
        PrintQuoted(selector);
        // This test must come before the one for digits: "12" with trailing spaces is not all
        // digits either, and would get the less helpful message.
        if (TextSearch(selector, TextOf(" ")) != 0) {
            Print(" carries the spaces at the end of the line and so selects nothing; remove them");
        } else if (TextEquals(selector, TextOf("@@"))) {
            Print(" selects nothing: \"@@\" selects every number only as the header's second word");
        } else if (!AllDigits(selector)) {
            Print(" is no number and selects nothing; a selector is the beginning of the numbers it selects");
        } else {
            // What is left is all digits yet begins no number from 0 to 255, such as "256", "1000"
            // or "01".
            Print(" selects nothing: a caller's number has at most three digits and no leading zero");
        }
        EndLine();
    }
    return any;
}

// Marks what the header selects; false when it selects nothing new.
bool CoverHeader(const bool (&selected)[Numbers], bool any)
{
    bool added = false;
    for (int n = 0; n < Numbers; ++n) {
        if (selected[n] && !Covered[n])
            added = true;
        // Merged only after the test above, so that added compares this header with the earlier
        // ones. After a header "1", a later "12" adds nothing, since 12 and 120 to 129 are already
        // covered.
        Covered[n] = Covered[n] || selected[n];
    }
    // A header that selects nothing also gives true, because CheckSelectors has already reported
    // it and a second finding would repeat the matter.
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
    // The inner loop leaves n on the last number of a gap. With 0, 5, 6, 7 and 9 uncovered, n goes
    // from 5 to 7 and "5-7" is printed, then "9", and the line behind the loop adds "0".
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

// The runtime error report line as the program writes it, without its CR LF.
void PrintRuntimeError(int err, FileKind kind, Operation operation)
{
    RuntimeErrorLine line = FormRuntimeErrorLine(err, kind, operation);
    Print("\"");
    PrintPart({reinterpret_cast<const unsigned char *>(line.Chars), line.Length - 2});
    Print("\"");
}

// The file of the run mode could not be opened: the runtime error report
// every caller gets, with the error number err.
void ReportUnopened(const char *file, int err, FileKind kind)
{
    // The number err appears twice in the finding, in the report line and as the exit status,
    // because the run ends with the error number as its status.
    BeginFinding(Facts.Name, 0, Severity::Error);
    Print(file);
    Print(" cannot be opened: every caller that no exception diverts gets ");
    PrintRuntimeError(err, kind, Operation::Open);
    Print(" and status ");
    PrintNumber(err);
    Print("; write it beside the program, named after it");
    EndLine();
}

// No caller's record can be read, for the reason why: the runtime error
// report every caller gets, with the error number err.
void ReportNoRecordRead(const char *why, int err)
{
    BeginFinding(UserFileName, 0, Severity::Error);
    Print(why);
    Print(": every caller gets ");
    PrintRuntimeError(err, FileKind::UserFile, Operation::RecordRead);
    Print(" and status ");
    PrintNumber(err);
    EndLine();
}

// Whether the host is one of the BPQ family, which keep no user file.
bool HostOfBpq32(Host target)
{
    return target == Host::Bpq32 || (target == Host::Any && CheckForWindows);
}

// The program's message for a user file it cannot open, both its lines, and
// what the second means to a sysop who has not met it.
void PrintNoUserFileMessage(bool configurationAtFault)
{
    Print("every caller gets ");
    PrintQuoted(MessageLine(MessageNoUserFile, 0, 1));
    Print(" and ");
    PrintQuoted(MessageLine(MessageNoUserFile, 0, 2));
    Print(" (the program's fixed text, as FBB's sysops know it: the second line means this PG's configuration "
          "file");
    Print(configurationAtFault ? ")" : ", which is not at fault here)");
}

// The folder SystemDir is to name, in the words of the host.
void PrintSystemDirAdvice(const Setup &setup)
{
    Print("set SystemDir to the folder of ");
    if (HostOfBpq32(setup.Target))
        Print("the user file, from its drive, with its closing \"\\\\\"");
    else if (setup.Target == Host::Linbpq)
        Print("the user file, in full, with its closing \"/\"");
    else
        Print("the BBS's inf.sys, with its closing \"/\"");
}

// The user file's folder exists and the setting that names it is sound, but
// the file is not there: what the host does about it, and what the sysop can.
void ReportUserFileNotYetWritten(const Setup &setup)
{
    BeginFinding(UserFileName, 0, Severity::Error);
    Print(CheckForWindows ? "the user file does not exist, in a folder that does: "
                          : "the user file does not exist (nor inf.sys), in a folder that does: ");
    bool bpq32 = HostOfBpq32(setup.Target);
    if (bpq32 || setup.Target == Host::Linbpq) {
        Print(bpq32 ? "BPQ32 keeps no INF.SYS, so " : "LinBPQ keeps no INF.SYS, so ");
        PrintNoUserFileMessage(false);
        Print("; write a user file of your own there, whose record 0 every caller reads (see ");
        Print(CheckForWindows ? "bbspg.txt)" : "bbspg(1))");
        EndLine();
        return;
    }
    Print(setup.Target == Host::Fbb ? "FBB writes it at its first start; until then "
                                    : "FBB writes it at its first start (LinBPQ keeps none); until then ");
    PrintNoUserFileMessage(false);
    Print("; start FBB once, or write a user file of your own to try the PG before then (see bbspg(1))");
    EndLine();
}

// The program cannot open the user file, err the error number of its open:
// the cause as far as the check can tell it, and SystemDir named in the
// advice only where the setting is what is wrong.
void ReportNoUserFile(const Setup &setup, int err)
{
    const Text255 &folder = setup.Values.SystemDir;
    // BPQ32's folders are Windows' own, closed by "\" too, wherever the
    // check runs.
    unsigned char last = TextChar(folder, folder.Length);
    bool closed = folder.Length == 0 || IsFolderSeparator(last) || (HostOfBpq32(setup.Target) && last == '\\');
    bool elsewhere = HostTakesFolderElsewhere(setup, folder);
    if (err == ErrorFileNotFound && closed && !elsewhere) {
        ReportUserFileNotYetWritten(setup);
        return;
    }
    if (err == ErrorAccessDenied && StateOfFile(UserFileName).Exists) {
        BeginFinding(UserFileName, 0, Severity::Error);
        Print("the user file cannot be read (it is a folder, a device or a FIFO, or the user who runs the check may "
              "not read it), so ");
        PrintNoUserFileMessage(false);
        Print("; make it a file that the BBS's user may read");
        EndLine();
        return;
    }
    BeginFinding(setup.Configuration, setup.Lines.SystemDir, Severity::Error);
    Print("the user file ");
    PrintName(UserFileName);
    if (err == ErrorFileNotFound) {
        Print(CheckForWindows ? " does not exist: SystemDir " : " does not exist (nor inf.sys): SystemDir ");
        PrintQuoted(folder);
        if (!closed)
            Print(CheckForWindows ? " has no closing \"\\\\\"" : " has no closing \"/\"");
        else if (setup.Target == Host::Linbpq)
            Print(" is relative, and LinBPQ takes it from its own base folder");
        else
            Print(" is not given in full, and BPQ32 takes it from its own folder");
    } else if (err == ErrorAccessDenied) {
        Print(" cannot be opened: the user who runs the check may not search its folder");
    } else {
        Print(" cannot be opened: SystemDir ");
        PrintQuoted(folder);
        Print(" names no folder that exists (a part of it is missing or is a file)");
    }
    Print(", so ");
    PrintNoUserFileMessage(true);
    Print(err == ErrorAccessDenied ? "; let the BBS's user search the folder, or " : "; ");
    PrintSystemDirAdvice(setup);
    EndLine();
}

}  // namespace

void CheckUserFile(const Setup &setup)
{
    OpenedFile file;
    int err = OpenInputFile(PartOf(setup.Values.SystemDir), "INF.SYS", file);
    CopyName(UserFileName, *file.Name);
    WatchFile(UserFileName, err == 0 ? &file : nullptr);
    Print("User file      ");
    PrintName(UserFileName);
    if (err != 0) {
        Print("  (cannot be opened)");
        EndLine();
        ReportNoUserFile(setup, err);
        return;
    }
    std::int64_t size = file.Size;
    // A file of /proc or of some FUSE mounts has a size of 0 and content
    // all the same.
    std::int64_t readable = size == 0 ? BytesByReading(file) : 0;
    bool sizeByReading = readable > 0;
    size = sizeByReading && readable <= ReadableLimit ? readable : size;
    bool narrow = size % NarrowRecord == 0;
    bool wide = size % WideRecord == 0;
    Print("  (");
    if (readable < 0) {
        Print("the system gives its size as 0; a read of it fails");
    } else if (sizeByReading) {
        Print("the system gives its size as 0; ");
        Print(readable > ReadableLimit ? "more than " : "");
        PrintNumber(size > 0 ? size : ReadableLimit);
        Print(" bytes can be read");
    } else {
        PrintNumber(size);
        Print(" bytes");
    }
    if (size > 0 && narrow != wide) {
        Print(", ");
        PrintRecords(size, narrow ? NarrowRecord : WideRecord);
    }
    Print(")");
    EndLine();
    bool wideLayout = size > 0 && wide && !narrow;
    if (readable < 0) {
        ReportNoRecordRead("the system gives the file's size as 0, and a read of it fails", ErrorReadFault);
    } else if (size == 0 && sizeByReading) {
        BeginFinding(UserFileName, 0, Severity::Warning);
        Print("the size cannot be told: the program reads each caller's record by its position, in the layout in "
              "which the caller's own record begins with the callsign, else in that of 360 (record 0 always); is "
              "this the BBS's user file?");
        EndLine();
    } else if (size == 0) {
        ReportNoRecordRead("the user file is empty", ErrorShortRecord);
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
            wideLayout = wideCall;
        }
    }
    // The program takes the size as the system gives it.
    bool programTakesWide = file.Size % WideRecord == 0 && file.Size % NarrowRecord != 0;
    if (wideLayout && !programTakesWide)
        ReportRecordZero(file, file.Size, narrow ? "record 1" : "the size read");
    CloseInputFile(file);
}

void CheckSectionText(const Setup &setup, CallerOutput &output)
{
    int err = OpenTextFacts(Text, Facts, FileKind::SectionText, BasePath(), ".TXT");
    Print("Section text   ");
    PrintName(Facts.Name);
    EndLine();
    if (err != 0) {
        ReportUnopened("the section text", err, FileKind::SectionText);
        return;
    }
    std::memset(Covered, 0, sizeof Covered);
    static bool selected[Numbers];
    Text255 line;
    int headers = 0;
    std::int64_t sectionBytes = 0;
    while (ReadFactLine(Text, Facts, line)) {
        if (IsSectionHeader(line)) {
            ++headers;
            output.Largest = sectionBytes > output.Largest ? sectionBytes : output.Largest;
            sectionBytes = 0;
            bool any = CheckSelectors(line, Facts.Lines, selected);
            bool shown = CoverHeader(selected, any);
            output.SectionsShown += any && shown ? 1 : 0;
            if (!shown) {
                BeginFinding(Facts.Name, Facts.Lines, Severity::Warning, Repeats::SectionNeverShown);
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
    output.Largest = sectionBytes > output.Largest ? sectionBytes : output.Largest;
    FinishTextFacts(Text, Facts);
    if (headers == 0) {
        BeginFinding(Facts.Name, 0, Severity::Error);
        Print("no header line (a line that begins with \"@@\"): the program never shows any of it");
        EndLine();
        return;
    }
    ReportUncovered();
}

void CheckCommandFile(const Setup &setup, CallerOutput &output)
{
    int err = OpenTextFacts(Text, Facts, FileKind::CommandFile, BasePath(), ".CMD");
    Print("Command file   ");
    PrintName(Facts.Name);
    EndLine();
    if (err != 0) {
        ReportUnopened("the command file", err, FileKind::CommandFile);
        return;
    }
    Text255 line;
    while (ReadFactLine(Text, Facts, line))
        CheckHostText(setup, Facts.Name, Facts.Lines, line);
    FinishTextFacts(Text, Facts);
    output = RelayOutput(setup);
}
