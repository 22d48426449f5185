// bbspg-check: how the program reads a setup and what a host makes of it.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

enum class Host { Any, Fbb, Linbpq, Bpq32 };

struct CheckRequest {
    Host Target = Host::Any;
    bool AsCaller = false;  // the arguments hold a caller to run the program for
};

// The status of a check that could not run or cannot be trusted: bad
// arguments, a failed read or write of the check itself, no child process
// for the program's run, a file that changed while the check read it.
inline constexpr int CheckFailedStatus = 3;

// Checks the setup of the program whose own path and arguments are taken
// (TakeArguments); gives the exit status: 0 nothing found, 1 warnings only,
// 2 an error, that is the program would fail for every caller, or
// CheckFailedStatus.
int RunCheck(const CheckRequest &request);
