// bbspg-new's rows on either system: what it writes for a section display,
// byte for byte (its configuration, whose folders end in the system's
// separator, and its one section for every caller, with what a caller then
// gets), the case folder filled into a row's texts, and the lines a run's
// output must hold.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "RunCase.h"

// NAME.CFG with SystemDir systemDir and the exception lines given, each
// folder comment and SubProgramDir "." ending in separator.
inline std::string StarterSectionConfig(const std::string &name, const std::string &systemDir,
                                        const std::string &separator,
                                        std::initializer_list<std::string_view> exceptions = {})
{
    std::string text =
        CrLf({"# " + name + ": a section display, made by bbspg-new",
              "# SystemDir: the folder of the BBS's user file INF.SYS, with its closing \"" + separator + "\"",
              systemDir,
              "# SubProgramDir: the folder of sub-programs, with its closing \"" + separator + "\"; this PG starts none",
              "." + separator, "# RunMode 1: show the caller the section of the text for their language", "1",
              "# EndOption 0: back to the BBS prompt afterwards", "0"});
    for (std::string_view line : exceptions)
        text += CrLf({line});
    return text + CrLf({"----- the end of the exception lines: nothing below is read"});
}

// The section text file (its name as the comment gives it) where the BBS
// has no languages of its own: one section for every caller.
inline std::string StarterOneSection(const std::string &file)
{
    return CrLf({"The section of " + file + " for every caller; lines before the first header are never shown.",
                 "@@ @@", "Welcome to the BBS.", "This is the section for every other caller: edit it for your callers."});
}

inline const std::string StarterEveryCaller =
    CrLf({"Welcome to the BBS.", "This is the section for every other caller: edit it for your callers."});

// A row's text with each {T} replaced by folder, the case folder without its
// closing separator.
inline std::string FilledIn(std::string text, const std::string &folder)
{
    for (std::size_t at = text.find("{T}"); at != std::string::npos; at = text.find("{T}", at))
        text.replace(at, 3, folder);
    return text;
}

inline std::vector<std::string> FilledIn(std::vector<std::string> words, const std::string &folder)
{
    for (std::string &word : words)
        word = FilledIn(word, folder);
    return words;
}

// Each of lines stands as a whole line of output.
inline void ExpectWholeLines(const std::string &output, const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        EXPECT_NE(("\n" + output).find("\n" + line + "\n"), std::string::npos)
            << "no line \"" << line << "\" in:\n"
            << output;
}
