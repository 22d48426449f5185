// What the check tests share: the checker under test, a section text of long
// lines, and the program's run as the check shows it for --as.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "RunCase.h"

inline const std::string Check = SystemPath(BBSPG_CHECK_EXECUTABLE);

// A test of the checker: the program's case folder, with the checker run in
// it, as the BBS runs the program in its folder. What the rows of a table
// arrange their files with is public.
class CheckProgramTest : public ProgramTest {
public:
    using ProgramTest::Folder;
    using ProgramTest::InFolder;
    using ProgramTest::LinkProgram;
    using ProgramTest::MakeFolder;
    using ProgramTest::program_;
    using ProgramTest::Run;
    using ProgramTest::Write;
    using ProgramTest::WriteSubProgram;

    RunResult RunCheck(const std::vector<std::string> &arguments) const
    {
        RunOptions options;
        options.WorkingFolder = Folder();
        return WithLineFeeds(RunProgramFile(Check, arguments, options));
    }

    std::string Cfg() const { return InFolder("PG.CFG"); }
};

// The program's output in ASCII as the check shows it: \r, \n, \t, \\ and \xNN
// visible, a line break behind each \n.
inline std::string Visible(const std::string &bytes)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\\')
            shown += "\\\\";
        else if (c < 32 || c == 127)
            shown += std::string("\\x") + Hex[c >> 4] + Hex[c & 15];
        else
            shown += static_cast<char>(c);
    }
    if (!shown.empty() && shown.back() != '\n')
        shown += "\n";
    return shown;
}

// A section text of one "@@ @@" section of count lines, each of length x's.
inline std::string OneSectionOfLines(int count, std::size_t length)
{
    std::string text = "@@ @@\r\n";
    for (int i = 0; i < count; ++i)
        text += std::string(length, 'x') + "\r\n";
    return text;
}

// What the check shows of the caller's run, from the program's own run.
inline std::string ShownRun(const RunResult &run)
{
    std::string bytes = std::to_string(run.Output.size()) + (run.Output.size() == 1 ? " byte\n" : " bytes\n");
    return "  Output         " + bytes + Visible(run.Output) + "  Exit status    " + std::to_string(run.Status) + ":";
}
