// The run from the argument count to the exit status.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

[[noreturn]] void RunDriver();
