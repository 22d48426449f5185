// The name the program's own files are formed from.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

// The program's own path without the extension of its file name:
// /opt/bbs/pg/info stays as it is, /opt/bbs/pg/INFO.EXE gives /opt/bbs/pg/INFO.
Text255 BasePath();
