// What the fuzz targets share: the caught output and exit of a run, the
// folder that holds the files a run reads, and the program's arguments.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ExpandMacros.h"

extern std::string FuzzOutput;
// A run that ends the process jumps here with its status in FuzzExitStatus.
extern std::jmp_buf FuzzExit;
extern int FuzzExitStatus;

void CloseWhatTheRunOpened();

// Each read of a file gives at most this many bytes (0: as many as asked
// for), so that a target can end the reader's buffer anywhere.
extern std::size_t FuzzReadLimit;

// A folder of this process's own, with a trailing "/".
std::string FuzzFolder();
void PutFile(const std::string &name, const std::uint8_t *data, std::size_t size);
// Gives the run the own path FuzzFolder() + "F" (so it reads F.CFG, F.TXT...)
// and no further arguments; once per process.
void StartAsFuzzProgram();
// The values of "&1" to "&5" as a run takes them: arguments 5 to 9.
MacroValues ValuesOfArguments();

// Aborts with the input's finding when a check fails.
#define FUZZ_CHECK(condition)                                                      \
    do {                                                                           \
        if (!(condition)) {                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                \
            __builtin_trap();                                                      \
        }                                                                          \
    } while (0)
