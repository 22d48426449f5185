// A plain model of the configuration file's rules, for the tests and the
// fuzz target that hold the reader against it: the message the program
// gives, or the settings and the exception table.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "Reference.h"

namespace model {

// One exception line split up: three words, then the text from the fourth word on with its spacing
// kept.
struct Entry {
    std::string Call;
    int Action = 0;
    int EndOption = 0;
    std::string Text;
};

struct Configuration {
    std::string Message;  // empty: the configuration is accepted
    std::string SystemDir;
    std::string SubProgramDir;
    int RunMode = 0;
    int EndOption = 0;
    std::vector<Entry> Entries;
};

// Keeps the low byte of the 16-bit value: "257" gives 1, "-1" gives 255, and text that is no
// number gives 0.
inline int Modulo256(const std::string &text)
{
    return reference::TextToInt(text) & 0xFF;
}

inline Configuration ReadConfiguration(const std::string &bytes)
{
    reference::TextFile file{bytes};
    auto readConfigLine = [&] {
        std::string line;
        do
            line = file.ReadLine();
        while (!line.empty() && line[0] == '#');
        return line;
    };
    Configuration model;
    model.SystemDir = readConfigLine();
    model.SubProgramDir = readConfigLine();
    model.RunMode = Modulo256(readConfigLine());
    if (model.RunMode != 1 && model.RunMode != 2) {
        model.Message = "Error in configuration file !!!" + LineEnd + "Parameter number 2 has been set to " +
                        std::to_string(model.RunMode) + " but it can really only be set to 1 or 2" + LineEnd;
        return model;
    }
    model.EndOption = Modulo256(readConfigLine());
    if (model.EndOption != 0 && model.EndOption != 1) {
        model.Message = "Error in configuration file !!!" + LineEnd + "Parameter number 3 has been set to " +
                        std::to_string(model.EndOption) + " but it can really only be set to 0 or 1" + LineEnd;
        return model;
    }
    for (std::string line = readConfigLine(); !reference::StartsWith(line, "-----"); line = file.ReadLine()) {
        if (model.Entries.size() == static_cast<std::size_t>(ExceptionCapacity)) {
            model.Message = "You cannot set more than " + std::to_string(ExceptionCapacity) + " exceptions !!!" + LineEnd;
            return model;
        }
        Entry entry;
        entry.Call = reference::UpperCase(reference::ExtractWords(line, 1, 1)).substr(0, CallLength);
        entry.Action = Modulo256(reference::ExtractWords(line, 2, 1));
        entry.EndOption = Modulo256(reference::ExtractWords(line, 3, 1));
        unsigned textStart = reference::WordPos(line, 4);
        entry.Text = line.substr(textStart == 0 ? 0 : textStart - 1, ExceptionTextLength);
        model.Entries.push_back(entry);
    }
    return model;
}

}  // namespace model
