// RunMode 1: the caller's section of the text file, chosen by the caller's
// record in the BBS's user file.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Reads the caller's record (argument 4) of SystemDir + "INF.SYS" and gives
// its section number. A user file that cannot be opened gives the message
// and ends the run with status 0.
void ReadUserRecord(std::uint8_t &sectionNumber);

// Writes the first section of BasePath + ".TXT" whose header selects number.
void ShowUserSection(std::uint8_t number);
