// The program's fixed messages and its runtime error report, as the tests
// expect them byte for byte.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdio>
#include <string>

#include "RunCase.h"
#include "Rules.h"

inline const std::string Banner =
    CrLf({"", "", "Multipurpose PG for FBB BBS", "", "------------------------------------"});
inline const std::string NoConfiguration = CrLf({"Error !!! Cannot find configuration file !!!"});
inline const std::string NoUserFile =
    CrLf({"Error !!! Cannot find INF.SYS file !!!", "Please check PG Vantrel configuration file"});
// Its number is ExceptionCapacity, written out here as the bytes every caller
// of a too long table gets.
inline const std::string TooManyLine = "You cannot set more than 20 exceptions !!!";
inline const std::string TooMany = CrLf({TooManyLine});
inline const std::string SubProgramNotFound = CrLf({"Sottoprogramma PG non trovato !!!"});

inline std::string RunModeMessage(int value)
{
    return CrLf({"Error in configuration file !!!",
                 "Parameter number 2 has been set to " + std::to_string(value) +
                     " but it can really only be set to 1 or 2"});
}

inline std::string EndOptionMessage(int value)
{
    return CrLf({"Error in configuration file !!!",
                 "Parameter number 3 has been set to " + std::to_string(value) +
                     " but it can really only be set to 0 or 1"});
}

// "Runtime error NNN at FFFF:OOOO." with CR LF: the error number, the file
// code and the operation code.
inline std::string Report(int number, int file, int operation)
{
    char line[64];
    std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", number, file, operation);
    return line;
}
