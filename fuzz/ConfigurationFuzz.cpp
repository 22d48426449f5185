// Fuzz target: the configuration reader on arbitrary file contents, held
// against a plain model of the rules: the same message and status, or the
// same settings and exception table. The reader keeps its entry count in a
// variable of its own file, which a single run never needs to reset; a
// fuzzer runs it many times in one process, so its source is compiled in
// here, where that count can be set back to 0 before each run.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "../src/config/Configuration.cpp"

#include <unistd.h>

#include "FuzzSupport.h"
#include "Reference.h"
#include "platform/Arguments.h"

namespace {

std::string Str(const Text255 &text)
{
    return std::string(reinterpret_cast<const char *>(text.Chars), text.Length);
}

struct Entry {
    std::string Call;
    int Action = 0;
    int EndOption = 0;
    std::string Text;
};

struct Model {
    std::string Message;  // empty: the configuration is accepted
    std::string SystemDir;
    std::string SubProgramDir;
    int RunMode = 0;
    int EndOption = 0;
    std::vector<Entry> Entries;
};

int Modulo256(const std::string &text)
{
    return reference::TextToInt(text) & 0xFF;
}

Model Read(const std::string &bytes)
{
    reference::TextFile file{bytes};
    auto readConfigLine = [&] {
        std::string line;
        do
            line = file.ReadLine();
        while (!line.empty() && line[0] == '#');
        return line;
    };
    Model model;
    model.SystemDir = readConfigLine();
    model.SubProgramDir = readConfigLine();
    model.RunMode = Modulo256(readConfigLine());
    if (model.RunMode != 1 && model.RunMode != 2) {
        model.Message = "Error in configuration file !!!\r\nParameter number 2 has been set to " +
                        std::to_string(model.RunMode) + " but it can really only be set to 1 or 2\r\n";
        return model;
    }
    model.EndOption = Modulo256(readConfigLine());
    if (model.EndOption != 0 && model.EndOption != 1) {
        model.Message = "Error in configuration file !!!\r\nParameter number 3 has been set to " +
                        std::to_string(model.EndOption) + " but it can really only be set to 0 or 1\r\n";
        return model;
    }
    for (std::string line = readConfigLine(); !reference::StartsWith(line, "-----"); line = file.ReadLine()) {
        if (model.Entries.size() == 20) {
            model.Message = "You cannot set more than 20 exceptions !!!\r\n";
            return model;
        }
        Entry entry;
        entry.Call = reference::UpperCase(reference::ExtractWords(line, 1, 1)).substr(0, 6);
        entry.Action = Modulo256(reference::ExtractWords(line, 2, 1));
        entry.EndOption = Modulo256(reference::ExtractWords(line, 3, 1));
        unsigned textStart = reference::WordPos(line, 4);
        entry.Text = line.substr(textStart == 0 ? 0 : textStart - 1, 250);
        model.Entries.push_back(entry);
    }
    return model;
}

void ResetSettings()
{
    SystemDir = Text255{};
    SubProgramDir = Text255{};
    RunMode = 0;
    EndOption = 0;
    for (ExceptionEntry &entry : ExceptionTable)
        entry = ExceptionEntry{};
    ExceptionCount = 0;
    FuzzOutput.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    StartAsFuzzProgram();
    PutFile("F.CFG", data, size);
    ResetSettings();

    bool ended = false;
    if (setjmp(FuzzExit) == 0)
        LoadConfiguration();
    else
        ended = true;
    CloseWhatTheRunOpened();

    Model model = Read(std::string(reinterpret_cast<const char *>(data), size));
    if (!model.Message.empty()) {
        FUZZ_CHECK(ended && FuzzExitStatus == 0);
        FUZZ_CHECK(FuzzOutput == model.Message);
        return 0;
    }
    FUZZ_CHECK(!ended && FuzzOutput.empty());
    FUZZ_CHECK(Str(SystemDir) == model.SystemDir);
    FUZZ_CHECK(Str(SubProgramDir) == model.SubProgramDir);
    FUZZ_CHECK(RunMode == model.RunMode && EndOption == model.EndOption);
    for (std::size_t slot = 0; slot < 20; ++slot) {
        Entry expected = slot < model.Entries.size() ? model.Entries[slot] : Entry{};
        const ExceptionEntry &entry = ExceptionTable[slot];
        FUZZ_CHECK(Str(entry.Call) == expected.Call);
        FUZZ_CHECK(entry.Action == expected.Action && entry.EndOption == expected.EndOption);
        FUZZ_CHECK(Str(entry.Text) == expected.Text);
    }
    return 0;
}
