// The exception table: each slot as the program reads it, and what keeps a
// slot from doing what its line seems to say.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "check/Report.h"
#include "check/Setup.h"
#include "platform/Inspect.h"

namespace {

FileName SubProgram;

void FormSubProgramName(const Setup &setup, const ExceptionEntry &entry)
{
    FormFileName(SubProgram, PartOf(setup.Values.SubProgramDir), PartOf(entry.Text));
}

bool Filled(const Setup &setup, int slot)
{
    return setup.Lines.Slot[slot] != 0;
}

void CheckSubProgram(const Setup &setup, int slot)
{
    const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
    int line = setup.Lines.Slot[slot];
    FormSubProgramName(setup, entry);
    FileFacts facts = InspectFile(SubProgram);
    const char *problem = nullptr;
    const char *fix = nullptr;
    if (!facts.Exists) {
        problem = "does not exist: the caller gets \"Sottoprogramma PG non trovato !!!\" and status 0";
        fix = "put the program there, or mend SubProgramDir or the name (the name is the rest of the line, spaces "
              "included)";
    } else if (!facts.Regular) {
        problem = "is no file: it cannot be started, and the caller gets nothing and status 0";
        fix = "name a program file";
    } else if (!facts.Executable) {
        problem = "is not executable: it cannot be started, and the caller gets nothing and status 0";
        fix = "chmod +x it";
    } else if (!facts.Script && !facts.Elf) {
        problem = "is neither a program file nor a script that begins with \"#!\": it cannot be started (there is "
                  "no shell), and the caller gets nothing and status 0";
        fix = "begin the script with a line such as #!/bin/sh";
    }
    if (problem == nullptr)
        return;
    BeginFinding(setup.Configuration, line, Severity::Warning);
    Print("the sub-program of ");
    PrintQuoted(entry.Call);
    Print(", ");
    PrintName(SubProgram);
    Print(", ");
    Print(problem);
    Print("; ");
    Print(fix);
    EndLine();
}

void CheckCall(const Setup &setup, int slot)
{
    const ExceptionEntry &entry = setup.Values.ExceptionTable[slot];
    const Text255 &word = setup.Lines.CallWord[slot];
    int line = setup.Lines.Slot[slot];
    if (entry.Call.Length == 0) {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("an empty exception line: it fills a slot and names no caller; remove it");
        EndLine();
        return;
    }
    if (TextChar(word, 1) == '#') {
        BeginFinding(setup.Configuration, line, Severity::Warning);
        Print("a line that begins with \"#\" among the exception lines is no comment but an exception for the "
              "callsign ");
        PrintQuoted(entry.Call);
        Print("; comments may stand only in front of the first exception line");
        EndLine();
    }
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
        if (entry.Action == 0 && entry.Call.Length != 0) {
            FormSubProgramName(setup, entry);
            Print("                 runs ");
            PrintName(SubProgram);
            EndLine();
        }
    }
    if (empty == ExceptionCapacity) {
        Print("  Slots 1 to 20  empty");
        EndLine();
    } else if (empty > 0) {
        Print("  Slots ");
        PrintNumber(ExceptionCapacity - empty + 1);
        Print(" to 20  empty");
        EndLine();
    }
}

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
