// The exception table: each slot as the program reads it, and what keeps a
// slot from doing what its line seems to say.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "check/Report.h"
#include "check/Setup.h"
#include "check/StartReason.h"
#include "check/Watch.h"
#include "platform/CheckedSystem.h"
#include "platform/Failure.h"
#include "platform/StartForecast.h"

namespace {

// Takes the exception table twice, once to show each filled slot and once to give findings about
// it. CheckExceptionSlots lets CheckCall judge the callsign and the action, then hands a slot with
// a call and Action 0 to CheckSubProgram, which turns the forecast of a start into at most one
// finding with its remedy. The line numbers kept beside the table tell both where a finding points
// and whether a slot was filled. SubProgram is shared by all slots and holds the name formed last.
FileName SubProgram;

// Overwrites SubProgram, so a name must be used before the next slot's is formed. Folder and text
// are handed over with nothing put between them, just as PrintSubProgramName prints them.
void FormSubProgramName(const Setup &setup, const ExceptionEntry &entry)
{
    FormFileName(SubProgram, PartOf(setup.Values.SubProgramDir), PartOf(entry.Text));
}

// A slot's line number of 0 marks it as unfilled. An empty exception line has a number and counts
// as filled, which is why callers test Call.Length as well.
bool Filled(const Setup &setup, int slot)
{
    return setup.Lines.Slot[slot] != 0;
}

// What the sysop can do about a start that fails or may fail.
const char *FixOf(const StartForecast &start)
{
    // Whoever's file it is, the writer is to end first.
    if (start.Reason == StartReason::Busy)
        return "let the upload or copy end (fuser -v on the file names the process that holds it open)";
    if (start.OfLoader)
        return "put a program file built for this machine there: its loader must be one of this machine's "
               "program files";
    // A chain too deep is one of interpreters, whose last one is to be named.
    if (start.OfInterpreter && start.Reason != StartReason::TooDeep)
        return "mend the interpreter that its first line names (a script saved with CR LF line ends names one "
               "that ends in \\r)";
    switch (start.Reason) {
    case StartReason::Unresolved:
        return start.ErrorNumber == ErrorFileNotFound
                   ? "put the program there, or mend SubProgramDir or the name (the name is the rest of the line, "
                     "spaces included)"
                   : "mend SubProgramDir or the name (the name is the rest of the line, spaces included)";
    case StartReason::NotAFile:
        return "name a program file";
    case StartReason::NotExecutable:
        return CheckForWindows ? "let the BBS's user run it" : "chmod +x it";
    case StartReason::NoInterpreter:
    case StartReason::UnknownFormat:
        return CheckForWindows ? "name a program file (.exe) built for Windows"
                               : "begin the script with a line such as #!/bin/sh";
    case StartReason::BadProgramFile:
    case StartReason::OtherMachine:
        return "put a whole program file for this machine there";
    case StartReason::TooDeep:
        return "name the last interpreter in the first line";
    case StartReason::Unreadable:
        return "run the check as the user the BBS runs as";
    case StartReason::BatchFile:
        return "name a program file (.exe) in its place";
    case StartReason::ReservedName:
        return "give the sub-program another name";
    case StartReason::ForbiddenName:
        return "mend SubProgramDir or the name (the name is the rest of the line, spaces included)";
    case StartReason::Starts:
    case StartReason::OtherHandler:
    case StartReason::NotALoader:
    case StartReason::Busy:
    case StartReason::MayBeBusy:
        break;
    }
    return "try it as the BBS's user and on the BBS's machine";
}

// What the caller gets from a start that fails, from the program's own run.
void PrintCallerGets(const SubProgramRun &run)
{
    Print(": the caller gets ");
    // An output of "No" with CR LF has length 4 and is shown as its first 2 bytes. At least two
    // bytes must be there before two are taken off, so a lone LF is shown whole.
    std::size_t length = run.OutputLength;
    if (length == 0) {
        Print("nothing");
    } else {
        Print("\"");
        // Its lines, without the CR LF of the last.
        PrintPart({run.Output, length >= 2 && run.Output[length - 1] == '\n' ? length - 2 : length});
        Print("\"");
    }
    Print(" and status ");
    PrintNumber(run.Status);
}

void CheckSubProgram(const Setup &setup, int slot)
{
    const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
    FormSubProgramName(setup, entry);
    WatchFile(SubProgram);
    SubProgramRun run = RunSubProgramOfSlot(setup, slot);
    const StartForecast &start = run.Start;
    // Whether a file is open for writing is a passing state: where the
    // system does not let the check tell, --as says so, but nothing in the
    // setup is to be mended for it.
    if (run.Forecast && start.Errno == 0 &&
        (start.Reason == StartReason::Starts || start.Reason == StartReason::MayBeBusy))
        return;
    BeginFinding(setup.Configuration, setup.Lines.Slot[slot], Severity::Warning);
    Print("the sub-program of ");
    PrintQuoted(entry.Call);
    Print(", ");
    PrintSubProgramName(setup, entry);
    Print(", ");
    if (!run.Forecast) {
        Print("has a name that holds a NUL byte");
        PrintCallerGets(run);
        Print("; mend SubProgramDir or the name");
    } else if (start.Errno != 0) {
        PrintStartReason(start);
        PrintCallerGets(run);
        Print("; ");
        Print(FixOf(start));
    } else {
        PrintStartReason(start);
        Print("; ");
        Print(FixOf(start));
    }
    EndLine();
}

// Compares two forms of the callsign: CallWord, as the line has it, and Call, as the table keeps
// it. Apart from the empty line, which ends the check, one slot can collect several findings.
void CheckCall(const Setup &setup, int slot)
{
    const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
    const Text255 &word = setup.Lines.CallWord[slot];
    int line = setup.Lines.Slot[slot];
    // Returning here also keeps two empty lines from being reported as the same callsign listed
    // twice.
    if (entry.Call.Length == 0) {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("an empty exception line: it fills a slot and names no caller; remove it");
        EndLine();
        return;
    }
    // Text positions count from 1. The check goes on afterwards, because the line does act as an
    // exception: "#REMARK" has 7 characters and also gets the finding about length.
    if (TextChar(word, 1) == '#') {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("a line that begins with \"#\" among the exception lines is no comment but an exception for the "
              "callsign ");
        PrintQuoted(entry.Call);
        Print("; comments may stand only in front of the first exception line");
        EndLine();
    }
    // Tested before the length, so "ABCDEF-12" with its 9 characters is told only about the "-",
    // whose removal together with the SSID cures both.
    if (std::memchr(word.Chars, '-', word.Length) != nullptr) {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("the callsign ");
        PrintQuoted(word);
        Print(" holds a \"-\": the program looks callers up by their callsign without \"-\" and SSID, so this "
              "line never matches; write the callsign alone");
        EndLine();
    } else if (word.Length > CallLength) {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("the callsign ");
        PrintQuoted(word);
        Print(" is longer than six characters: the program keeps ");
        PrintQuoted(entry.Call);
        Print(", which matches every caller whose callsign begins with it");
        EndLine();
    }
    // Looks only at slots in front of this one and stops at the first match, so a third copy
    // points to the first line and not to the second. The kept form is compared: "ABCDEFG" and
    // "ABCDEFH" both become "ABCDEF" and count as the same.
    for (int earlier = 0; earlier < slot; ++earlier) {
        const ExceptionEntry &first = setup.Values.ExceptionTable[earlier];
        if (!Filled(setup, earlier) || !TextEquals(first.Call, entry.Call))
            continue;
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("the callsign ");
        PrintQuoted(entry.Call);
        Print(" is listed already in line ");
        PrintNumber(setup.Lines.Slot[earlier]);
        Print(": only the first line acts; remove one of them");
        EndLine();
        break;
    }
    if (entry.Action > 2) {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("Action ");
        PrintNumber(entry.Action);
        Print(" is none of 0, 1, 2: for ");
        PrintQuoted(entry.Call);
        Print(" the program does nothing and goes on with the run mode; 0 runs a sub-program, 1 writes the text, "
              "2 writes it as a command line");
        EndLine();
    }
}

}  // namespace

// Works from the settings alone and does not need SubProgram to be formed, so ShowExceptions can
// use it for any slot.
void PrintSubProgramName(const Setup &setup, const ExceptionEntry &entry)
{
    PrintNamePart(PartOf(setup.Values.SubProgramDir));
    PrintNamePart(PartOf(entry.Text));
}

void ShowExceptions(const Setup &setup)
{
    int empty = 0;
    for (int slot = 0; slot < ExceptionCapacity; ++slot) {
        if (!Filled(setup, slot)) {
            ++empty;
            continue;
        }
        const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
        Print("  Slot ");
        PrintNumber(slot + 1);
        // One space less from slot 10 on keeps the columns in line under the second digit.
        Print(slot + 1 < 10 ? "         Call " : "        Call ");
        PrintQuoted(entry.Call);
        Print("  Action ");
        PrintNumber(entry.Action);
        Print("  EndOption ");
        PrintNumber(entry.EndOption);
        Print("  Text ");
        PrintQuoted(entry.Text);
        Print("  (line ");
        PrintNumber(setup.Lines.Slot[slot]);
        Print(")");
        EndLine();
        // The same condition as in CheckExceptionSlots: a line without a callsign matches no
        // caller, so its sub-program is neither shown nor checked.
        if (entry.Action == 0 && entry.Call.Length != 0) {
            Print("                 runs ");
            PrintSubProgramName(setup, entry);
            EndLine();
        }
    }
    if (empty > 0) {
        Print("  Slots ");
        // The count alone gives the range because slots fill from the front and the empty ones lie
        // together at the end. With 10 slots of which 3 are empty, this prints 10 - 3 + 1 = 8, so
        // "Slots 8 to 10".
        PrintNumber(ExceptionCapacity - empty + 1);
        Print(" to ");
        PrintNumber(ExceptionCapacity);
        Print("  empty");
        EndLine();
    }
}

// Each slot's findings stay together, those about its line in front of the one about its file.
void CheckExceptionSlots(const Setup &setup)
{
    for (int slot = 0; slot < ExceptionCapacity; ++slot) {
        if (!Filled(setup, slot))
            continue;
        CheckCall(setup, slot);
        const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
        if (entry.Action == 0 && entry.Call.Length != 0)
            CheckSubProgram(setup, slot);
    }
}
