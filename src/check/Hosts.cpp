// What each host makes of the setup: FBB's own macros and its 300 bytes of
// commands; LinBPQ's base folder, its text-only output and its pipe; BPQ32's
// folder, its RECORD of 0, its time limit and its pipe; the shell through
// which FBB and LinBPQ start the program, and its path.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "check/Report.h"
#include "check/Setup.h"
#include "platform/CheckedSystem.h"
#include "platform/CheckerPlace.h"

namespace {

// Judges the setup by how one BBS host would treat it and reports each mismatch as a warning.
// CheckForHost picks one host's checks by setup.Target; those read the settings, the exception
// slots and the largest output, and write findings through BeginFinding, some Print calls and
// EndLine. That closing EndLine is required even for a muted finding, since it is what lifts the
// muting. ShowStatus works apart from them: it turns one exit status into words through a table
// for each host.
constexpr std::int64_t FbbCommandBytes = 300;
// The limits are compared with >, so an output of exactly 65536 bytes still passes.
constexpr std::int64_t LinbpqPipeBytes = 64 * 1024;
// BPQ32's pipe has the system's default size: within this much the output
// always fits.
constexpr std::int64_t Bpq32PipeBytes = 4 * 1024;

// The first "$" or "%" that is not doubled; 0 when there is none.
int FirstFbbMacro(const Text255 &text)
{
    // Positions in a Text255 count from 1, which leaves 0 free to mean that nothing was found.
    for (int p = 1; p <= text.Length; ++p) {
        unsigned char c = TextChar(text, p);
        if (c != '$' && c != '%')
            continue;
        // At the last character this asks for the position behind the end, so it relies on
        // TextChar not answering with the same sign there.
        if (TextChar(text, p + 1) == c) {
            // Together with the loop's own step this skips the whole pair. In "$$$x" positions 1
            // and 2 are a pair and 3 is the macro; without the skip, position 2 would pair with 3
            // and the macro would be missed.
            ++p;
            continue;
        }
        return p;
    }
    return 0;
}

// Builds the text suggested in the finding: a lone sign is doubled and an existing pair is kept,
// so "5% of $$" becomes "5%% of $$". Applying it to its own result changes nothing.
Text255 DoubledMacros(const Text255 &text)
{
    Text255 doubled;
    for (int p = 1; p <= text.Length; ++p) {
        unsigned char c = TextChar(text, p);
        TextAppendChar(doubled, c);
        if (c != '$' && c != '%')
            continue;
        // The pair must be recognised just as in FirstFbbMacro. The ++p takes the second sign
        // along, so "$$$" gives one kept pair and one doubled sign, "$$$$".
        if (TextChar(text, p + 1) == c)
            TextAppendChar(doubled, TextChar(text, ++p));
        else
            TextAppendChar(doubled, c);
    }
    return doubled;
}

bool Relative(const Text255 &folder)
{
    // Only the first character counts, so "./bbs" is as relative as "bbs".
    return TextChar(folder, 1) != '/';
}

// The setting's name comes in as what and opens the message, so one text serves both folder
// settings.
void CheckRelativeFolder(const Setup &setup, const Text255 &folder, int line, const char *what)
{
    if (!Relative(folder))
        return;
    BeginFinding(setup.Configuration, line, Severity::Warning);
    Print(what);
    Print(" ");
    PrintQuoted(folder);
    Print(" is relative: LinBPQ starts the program in its own base folder, not in the program's; give the folder "
          "in full, from \"/\"");
    EndLine();
}

// A folder in full on Windows: from a drive (C:\ or C:/) or a server
// (\\server\).
bool FullOnWindows(const Text255 &folder)
{
    unsigned char first = TextChar(folder, 1);
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    // A drive alone is not enough: "C:BPQ" means a folder below the current one of drive C, so the
    // third character must be a separator.
    if (letter && TextChar(folder, 2) == ':')
        return TextChar(folder, 3) == '\\' || TextChar(folder, 3) == '/';
    // Two separators, in either slant, begin a server path. A single one, as in "\BPQ", still
    // depends on the current drive and is refused.
    return (first == '\\' || first == '/') && (TextChar(folder, 2) == '\\' || TextChar(folder, 2) == '/');
}

void CheckFolderForBpq32(const Setup &setup, const Text255 &folder, int line, const char *what)
{
    if (FullOnWindows(folder))
        return;
    BeginFinding(setup.Configuration, line, Severity::Warning);
    Print(what);
    Print(" ");
    PrintQuoted(folder);
    Print(" is not given in full: BPQ32 starts the program in its own folder, not in the program's; give the "
          "folder from its drive, as \"C:\\BPQ\\\"");
    EndLine();
}

// The hosts of the BPQ family show an Action 2 line to the caller as text:
// one finding a slot, with what status 3 (EndOption 0) does there. True when
// a slot runs a sub-program.
bool CheckCommandLinesShownAsText(const Setup &setup, const char *host, const char *statusThree)
{
    bool subPrograms = false;
    for (int slot = 0; slot < ExceptionCapacity; ++slot) {
        const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
        // A slot without a configuration line or without a call is passed over, here and in
        // CheckForFbb.
        if (setup.Lines.Slot[slot] == 0 || entry.Call.Length == 0)
            continue;
        // Noted before the Action 2 test below, because an Action 0 slot gets no finding here and
        // would otherwise be skipped unnoticed.
        subPrograms = subPrograms || entry.Action == 0;
        if (entry.Action != 2)
            continue;
        BeginFinding(setup.Configuration, setup.Lines.Slot[slot], Severity::Warning);
        Print(host);
        Print(" shows the command line of ");
        PrintQuoted(entry.Call);
        Print(" to the caller as text instead of running it (its status ");
        // The bracket opened by "(its status " is closed in both branches, so statusThree must
        // begin with the status number and bring its own ")".
        Print(entry.EndOption == 0 ? statusThree : "2 disconnects the caller)");
        EndLine();
    }
    return subPrograms;
}

// The hosts of the BPQ family pass RECORD 0 to every caller: of several
// sections, only the one of record 0's language is ever shown.
void CheckRecordZeroForAll(const Setup &setup, const CallerOutput &output, const char *host)
{
    if (output.SectionsShown < 2)
        return;
    BeginFinding(setup.Configuration, setup.Lines.SystemDir, Severity::Warning);
    Print(host);
    Print(" passes every caller a RECORD of 0 (it keeps no INF.SYS), so every caller reads record 0 of the user "
          "file and gets the section of its language; a section text of one \"@@ @@\" section shows every caller "
          "the same");
    EndLine();
}

void CheckForBpq32(const Setup &setup, const CallerOutput &output)
{
    const Settings &values = setup.Values;
    bool subPrograms = CheckCommandLinesShownAsText(setup, "BPQ32", "3: the caller's next line calls the program again)");
    if (values.RunMode == 1) {
        CheckFolderForBpq32(setup, values.SystemDir, setup.Lines.SystemDir, "SystemDir");
        CheckRecordZeroForAll(setup, output, "BPQ32");
    }
    if (subPrograms) {
        CheckFolderForBpq32(setup, values.SubProgramDir, setup.Lines.SubProgramDir, "SubProgramDir");
        BeginFinding(setup.Configuration, setup.Lines.SubProgramDir, Severity::Warning);
        Print("BPQ32 ends the program after 5 seconds, a sub-program with it, and the caller gets \"Problem "
              "running PG program\" instead of the output: a sub-program must end within them");
        EndLine();
    }
    if (values.RunMode == 2) {
        BeginFinding(setup.Configuration, setup.Lines.RunMode, Severity::Warning);
        Print("RunMode 2: BPQ32 shows the command lines to the caller as text instead of running them (status 3)");
        EndLine();
    }
    if (output.Largest > Bpq32PipeBytes) {
        BeginFinding(setup.Configuration, setup.Lines.RunMode, Severity::Warning);
        Print("a caller can get ");
        PrintNumber(output.Largest);
        Print(" bytes: BPQ32 reads the output only after the program has ended, and more than its pipe holds (the "
              "system's choice; 4 KiB always fit) blocks the program until BPQ32 ends it after 5 seconds; keep "
              "the output within 4096 bytes");
        EndLine();
    }
}

void CheckForFbb(const Setup &setup, std::int64_t commandBytes)
{
    const Settings &values = setup.Values;
    if (values.RunMode == 2 && values.EndOption == 0 && commandBytes > FbbCommandBytes) {
        BeginFinding(setup.Configuration, setup.Lines.RunMode, Severity::Warning);
        Print("the command file gives ");
        PrintNumber(commandBytes);
        Print(" bytes of commands once FBB drops the CRs: with status 3 FBB runs only the first 300; keep them "
              "within 300 bytes");
        EndLine();
    }
    // An exception's command line is one expanded line, at most 255
    // characters and its CR LF: always within FBB's 300 bytes.
    for (int slot = 0; slot < ExceptionCapacity; ++slot) {
        const ExceptionEntry &entry = values.ExceptionTable[slot];
        if (setup.Lines.Slot[slot] == 0 || entry.Call.Length == 0)
            continue;
        if (entry.Action == 1 || entry.Action == 2)
            CheckHostText(setup, setup.Configuration, setup.Lines.Slot[slot], entry.Text);
    }
}

void CheckForLinbpq(const Setup &setup, const CallerOutput &output)
{
    const Settings &values = setup.Values;
    bool subPrograms = CheckCommandLinesShownAsText(setup, "LinBPQ", "3 keeps the caller in the program)");
    if (values.RunMode == 1) {
        CheckRelativeFolder(setup, values.SystemDir, setup.Lines.SystemDir, "SystemDir");
        CheckRecordZeroForAll(setup, output, "LinBPQ");
    }
    if (subPrograms)
        CheckRelativeFolder(setup, values.SubProgramDir, setup.Lines.SubProgramDir, "SubProgramDir");
    if (values.RunMode == 2) {
        BeginFinding(setup.Configuration, setup.Lines.RunMode, Severity::Warning);
        Print("RunMode 2: LinBPQ shows the command lines to the caller as text instead of running them");
        EndLine();
    }
    if (output.Largest > LinbpqPipeBytes) {
        BeginFinding(setup.Configuration, setup.Lines.RunMode, Severity::Warning);
        Print("a caller can get ");
        PrintNumber(output.Largest);
        Print(" bytes: LinBPQ reads the output only after the program has ended, and more than 64 KiB blocks the "
              "program until LinBPQ kills it; keep the output smaller");
        EndLine();
    }
    BeginNote(setup.Configuration, 0);
    Print("LinBPQ's telnet callers see every CR as a line end, so each CR LF line end arrives as CR LF LF, a blank "
          "line between the lines; its radio callers see them as they are");
    EndLine();
}

const char *FbbMeaning(int status)
{
    switch (status) {
    case 0:
        return "back to the BBS prompt";
    case 1:
        return "the caller's next line starts the program again";
    case 2:
        return "disconnects the caller";
    case 3:
        return "runs the first 300 bytes of the output as BBS commands";
    case 4:
    case 5:
        return "one of FBB's further variants";
    case 127:
        return "drops the output";
    default:
        // Shells report a program killed by a signal as 128 plus its number, so 137 is signal 9.
        // 127 has its own case above.
        return status > 127 ? "reports the program killed by a signal" : "no meaning of FBB's own";
    }
}

const char *LinbpqMeaning(int status)
{
    if (status == 0)
        return "back to the BBS prompt";
    if (status == 1)
        return "the caller's next line starts the program again";
    if (status == 2)
        return "disconnects the caller";
    // Unlike FBB, LinBPQ treats 3, 4 and 5 alike, and none of them runs commands.
    if (status >= 3 && status <= 5)
        return "shows the output as text, the caller stays in the program";
    return status > 127 ? "reports the program killed by a signal" : "prints an error and the prompt";
}

const char *Bpq32Meaning(int status)
{
    switch (status) {
    case 0:
        return "back to the BBS prompt";
    case 1:
        return "the caller's next line calls the program again, with N one more";
    case 2:
        return "disconnects the caller";
    // 3 and 5 share a meaning while 4 stands apart: here it is 4, not 3, that runs commands.
    case 3:
    case 5:
        return "shows the output as text, and the caller's next line calls the program again with the same N";
    case 4:
        return "runs the output as BBS commands";
    default:
        return "no meaning of BPQ32's own";
    }
}

}  // namespace

void ShowStatus(Host target, int status)
{
    Print("  Exit status    ");
    PrintNumber(status);
    // With no host named, a Windows build answers for BPQ32 alone; with BPQ32 named, it is the
    // answer on every system.
    if (target == Host::Bpq32 || (target == Host::Any && CheckForWindows)) {
        Print(target == Host::Bpq32 ? ": " : ": BPQ32 ");
        Print(Bpq32Meaning(status));
        EndLine();
        return;
    }
    // Host::Any passes both this test and the next, so status 2 reads ": FBB disconnects the
    // caller; LinBPQ disconnects the caller". A named host gets its meaning alone, without its
    // name.
    if (target != Host::Linbpq) {
        Print(target == Host::Fbb ? ": " : ": FBB ");
        Print(FbbMeaning(status));
    }
    if (target != Host::Fbb) {
        Print(target == Host::Linbpq ? ": " : "; LinBPQ ");
        Print(LinbpqMeaning(status));
    }
    EndLine();
}

void CheckHostText(const Setup &setup, const FileName &file, int line, const Text255 &text)
{
    // Callers may pass text for whatever target; for one other than FBB nothing is reported.
    if (setup.Target != Host::Fbb)
        return;
    int at = FirstFbbMacro(text);
    if (at == 0)
        return;
    // Only the first macro of a text is named, but the suggestion mends them all. After five
    // findings of this kind BeginFinding mutes the rest, and the Print calls below then write
    // nothing.
    BeginFinding(file, line, Severity::Warning, Repeats::HostMacro);
    Print("FBB takes ");
    // For "5% off" the macro is at position 2, so "% " is quoted and "5%% off" suggested.
    PrintQuoted(TextPart(text, at, 2));
    Print(" as one of its own macros ($ and % followed by a character); for the character itself write it "
          "twice: ");
    PrintQuoted(DoubledMacros(text));
    EndLine();
}

bool HostTakesFolderElsewhere(const Setup &setup, const Text255 &folder)
{
    if (setup.Target == Host::Linbpq)
        return Relative(folder);
    return setup.Target == Host::Bpq32 && !FullOnWindows(folder);
}

void CheckForHost(const Setup &setup, const CallerOutput &output)
{
    if (setup.Target == Host::Fbb)
        CheckForFbb(setup, output.CommandBytes);
    else if (setup.Target == Host::Linbpq)
        CheckForLinbpq(setup, output);
    else if (setup.Target == Host::Bpq32)
        CheckForBpq32(setup, output);
}

namespace {

// A byte that the shell, given a path unquoted, does not take as part of the
// name: the blanks and the line end split the word there, the operators end
// it, the quotes, the backslash and "`" begin quoting or a command. "$",
// "*", "?", "[", "~", "#" and "=" are left out: what the shell makes of them
// depends on what stands around them.
bool ShellCutsOrUnquotes(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' ||
           (c != '\0' && std::strchr(";&|<>()'\"`\\", c) != nullptr);
}

// The first such byte of part; part.Length when there is none.
std::size_t FirstShellByte(NamePart part)
{
    std::size_t at = 0;
    while (at < part.Length && !ShellCutsOrUnquotes(part.Chars[at]))
        ++at;
    return at;
}

void PrintShellByte(unsigned char c)
{
    if (c == ' ' || c == '\t' || c == '\n') {
        Print(c == ' ' ? "a space" : c == '\t' ? "a tab" : "a line feed");
        return;
    }
    Text255 one;
    TextAppendChar(one, c);
    PrintQuoted(one);
}

// PROGRAM's path as a host that starts it by its path in full has it:
// behind the working folder when it is relative, without its "./".
NamePart FullPath(const FileName &program)
{
    static char folder[FileNameCapacity];
    static FileName full;
    NamePart given = {reinterpret_cast<const unsigned char *>(program.Chars), program.Length, false};
    if (program.Chars[0] == '/' || !WorkingFolder(folder, sizeof folder - 1))
        return given;
    std::size_t length = std::strlen(folder);
    if (folder[length - 1] != '/')
        std::memcpy(folder + length, "/", 2);
    const char *name = program.Chars;
    while (name[0] == '.' && name[1] == '/')
        name += 2;
    FormFileName(full, PartOf(folder), PartOf(name));
    NamePart joined = {reinterpret_cast<const unsigned char *>(full.Chars), full.Length, false};
    return full.Fault == NameFault::None ? joined : given;
}

}  // namespace

bool HostShellTakesProgramPath(const Setup &setup, const FileName &program)
{
    // The hosts that start the program through a shell are Linux's; on
    // Windows the check sees no path they would use.
    if (CheckForWindows || (setup.Target != Host::Linbpq && setup.Target != Host::Fbb))
        return true;
    NamePart path = FullPath(program);
    bool linbpq = setup.Target == Host::Linbpq;
    // FBB's shell meets the folder alone: it starts the program as "./NAME".
    NamePart looked = path;
    if (!linbpq) {
        while (looked.Length > 0 && looked.Chars[looked.Length - 1] != '/')
            --looked.Length;
        if (looked.Length > 1)
            --looked.Length;
    }
    std::size_t at = FirstShellByte(looked);
    if (at == looked.Length)
        return true;
    BeginFinding(program, 0, Severity::Error);
    Print(linbpq ? "LinBPQ starts the program through /bin/sh -c by its path in full, unquoted: the path \""
                 : "FBB starts the program from a shell by \"cd FOLDER ; ./NAME\", the folder unquoted: the folder \"");
    PrintNamePart(looked);
    Print("\" holds ");
    PrintShellByte(looked.Chars[at]);
    Print(linbpq ? ", which the shell does not take as part of a name, so the program never starts and every caller "
                   "gets the shell's error; move the program to a path without it"
                 : ", which the shell does not take as part of a name, so the cd misses it and the program never "
                   "starts: every caller gets nothing; move the program to a folder whose path holds none");
    EndLine();
    return false;
}
