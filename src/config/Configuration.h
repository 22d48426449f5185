// The configuration file: BasePath + ".CFG".
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

// Reads and checks the configuration file into the settings and the
// exception table. On a missing file or a bad value it writes the message
// and ends the run with status 0.
void LoadConfiguration();

// Reads the next line of the open configuration file into line, skipping
// lines that begin with "#"; at its end, the empty line.
void ReadConfigLine(Text255 &line);
