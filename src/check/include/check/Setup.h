// The parts of the check, each given what the configuration gave.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "check/Check.h"
#include "config/Configuration.h"
#include "config/Settings.h"
#include "platform/FileName.h"
#include "platform/StartForecast.h"

// What the check makes of PROGRAM, for --as: the run of this program's code
// holds for the caller only when the file is this version of the program and
// the host can start it.
enum class ProgramVerdict {
    Runs,
    CannotStart,     // the system or the host's shell would not start it
    NotThisProgram,  // a wrapper script, the check, another version, another program
    Untold,          // the check may not read it to tell
};

struct Setup {
    ProgramVerdict Program = ProgramVerdict::Runs;
    Settings Values;
    ConfigurationLines Lines;
    ConfigurationResult Result;
    FileName Configuration;   // the configuration file's name, as opened
    Host Target = Host::Any;
};

// What the file PROGRAM names is, with a finding when it is not this
// version of the program; what --as can tell of it.
ProgramVerdict ShowWhatProgramIs(const FileName &program);

// The exception slots: the table and its findings; the name of a slot's
// sub-program, SubProgramDir and its Text, as they stand.
void PrintSubProgramName(const Setup &setup, const ExceptionEntry &entry);
void ShowExceptions(const Setup &setup);
void CheckExceptionSlots(const Setup &setup);

// What a caller can get: the largest output, and of the command relay's
// the bytes without their CRs, which FBB drops before it counts the bytes it
// runs as commands (0 where no relay runs).
struct CallerOutput {
    std::int64_t Largest = 0;
    std::int64_t CommandBytes = 0;
    // RunMode 1: the sections that some caller's number shows.
    int SectionsShown = 0;
};

// RunMode 1: the user file and the section text. RunMode 2: the command
// file. Each shows the file and gives its findings, and notes in output
// what a caller can get.
void CheckUserFile(const Setup &setup);
void CheckSectionText(const Setup &setup, CallerOutput &output);
void CheckCommandFile(const Setup &setup, CallerOutput &output);

// What a host makes of the setup, and of one line of text that reaches the
// caller (FBB's own macros).
void CheckForHost(const Setup &setup, const CallerOutput &output);
void CheckHostText(const Setup &setup, const FileName &file, int line, const Text255 &text);
// Whether the host takes folder from another folder than the check does: a
// relative folder where the host starts the program in a folder of its own.
bool HostTakesFolderElsewhere(const Setup &setup, const Text255 &folder);
// The exit status of a run with what the host does with it.
void ShowStatus(Host target, int status);
// Whether the host's shell takes the path of the program as it stands:
// false, with an error finding about program, when the host starts it
// through a shell that would cut it or unquote it.
bool HostShellTakesProgramPath(const Setup &setup, const FileName &program);

// What the command relay writes for the arguments taken, run by the
// program's own code in a child process. Each run in a child ends the check
// (status 3) when no child process can be made. Which runs in a child the
// check makes must follow from the setup alone, never from what an earlier
// run gave: on Windows the child is a new start of the check that comes to
// its run by counting them.
CallerOutput RelayOutput(const Setup &setup);

// The start of a slot's sub-program as the program makes it, caught in a
// child process: what the system would do with the file, and what the
// caller gets when it fails. Nothing is started.
struct SubProgramRun {
    bool Forecast = false;     // the program asked the system to start it
    StartForecast Start;       // what the system would do, when Forecast
    const unsigned char *Output = nullptr;
    std::size_t OutputLength = 0;
    int Status = 0;
};
SubProgramRun RunSubProgramOfSlot(const Setup &setup, int slot);

// --as: the program's own run for the caller of the arguments, caught in a
// child process, with what decided it; a sub-program is never started. A
// runtime error of the run is counted as an error finding. Where PROGRAM is
// not this program or cannot be started, a line says so instead.
void ShowCallersRun(const Setup &setup);
