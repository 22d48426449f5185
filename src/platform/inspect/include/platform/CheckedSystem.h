// Which system bbspg-check runs on and checks the program for.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// True in the check for Windows, whose advice names Windows' own ways.
extern const bool CheckForWindows;
