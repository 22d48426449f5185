// The run from the argument count to the exit status.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Does the run and gives its exit status; the output is still to be
// flushed. Returns only then: a sub-program takes the process over, and a
// runtime error ends it with its report.
int RunDriver();
