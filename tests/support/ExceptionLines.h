// Exception lines for the tables of the configuration's tests: lines of
// other callers, and the caller's line put among them.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

// count exception lines, each of another caller (DL0AA, DL1AA, ...).
inline std::vector<std::string> Others(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("DL" + std::to_string(i) + "AA 1 0 other " + std::to_string(i));
    return lines;
}

// lines with line behind them.
inline std::vector<std::string> With(std::vector<std::string> lines, const std::string &line)
{
    lines.push_back(line);
    return lines;
}
