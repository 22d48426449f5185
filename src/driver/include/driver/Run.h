// The run from the argument count to the exit status, in two steps: what the
// run does for this caller, then doing it. The program takes both at once;
// bbspg-check looks at the first before it lets the second run, and plans
// one slot's step or the run mode's alone by the parts of the first.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "actions/Exceptions.h"
#include "actions/UserRecord.h"
#include "config/Configuration.h"
#include "config/Settings.h"

enum class RunStep {
    Message,     // a fixed message: the banner, a configuration or user file message
    SubProgram,  // Action 0: a sub-program in the program's place
    Text,        // Action 1: a fixed line
    Command,     // Action 2: an expanded command line
    Section,     // RunMode 1: the caller's section
    Relay,       // RunMode 2: the command file
};

struct RunPlan {
    RunStep Step = RunStep::Message;
    ConfigurationResult Message;  // the message of RunStep::Message
    ExceptionOutcome Exception;   // the slot that decided, if any
    UserRecord Record;            // RunMode 1: the record read
};

// Reads the configuration into settings (which must be empty) and, in
// RunMode 1, the caller's record, and says what the run does. Can end the
// run: a read that fails, or no whole record at the caller's number, gives
// the runtime error report.
RunPlan PlanRun(Settings &settings);

// The plan for a caller whom exception slot (1 to 20; 0 for none) decides:
// the step of the slot's Action, or, where the run mode goes on, none yet.
RunPlan PlanOfSlot(const Settings &settings, int slot);

// Adds the run mode's step to plan, for a caller no slot acts on, as PlanRun
// does: RunMode 2 relays; RunMode 1 reads the caller's record (key and
// recordNumber as for ReadUserRecord) and shows its section, or gives the
// user file's message. Can end the run as ReadUserRecord.
void PlanRunMode(const Settings &settings, const Text255 &key, const Text255 &recordNumber, RunPlan &plan);

// Writes what the plan says and gives the run's exit status; the output is
// still to be flushed. A sub-program takes the process over and does not
// come back here unless it cannot be started. Can end the run with the
// runtime error report.
int CarryOut(const Settings &settings, const RunPlan &plan);

// Both steps: the exit status of the whole run.
int RunDriver();
