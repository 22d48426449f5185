// Fuzz target: the configuration reader on arbitrary file contents, held
// against a plain model of the rules: the same message, or the same settings
// and exception table.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <unistd.h>

#include "FuzzSupport.h"
#include "Reference.h"
#include "TestText.h"
#include "actions/Callsign.h"
#include "actions/Exceptions.h"
#include "config/Configuration.h"
#include "platform/Output.h"
#include "text/Words.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    StartAsFuzzProgram();
    PutFile("F.CFG", data, size);
    FuzzOutput.clear();

    static Settings settings;
    settings = Settings{};
    ConfigurationResult result = LoadConfiguration(settings);
    CloseWhatTheRunOpened();
    if (result.Message != MessageNone)
        WriteMessage(result.Message, result.Value);
    FlushOutput();

    Model model = Read(std::string(reinterpret_cast<const char *>(data), size));
    if (!model.Message.empty()) {
        FUZZ_CHECK(FuzzOutput == model.Message);
        return 0;
    }
    FUZZ_CHECK(result.Message == MessageNone && FuzzOutput.empty());
    FUZZ_CHECK(S(settings.SystemDir) == model.SystemDir);
    FUZZ_CHECK(S(settings.SubProgramDir) == model.SubProgramDir);
    FUZZ_CHECK(settings.RunMode == model.RunMode && settings.EndOption == model.EndOption);
    for (std::size_t slot = 0; slot < 20; ++slot) {
        Entry expected = slot < model.Entries.size() ? model.Entries[slot] : Entry{};
        const ExceptionEntry &entry = settings.ExceptionTable[slot];
        FUZZ_CHECK(S(entry.Call) == expected.Call);
        FUZZ_CHECK(entry.Action == expected.Action && entry.EndOption == expected.EndOption);
        FUZZ_CHECK(S(entry.Text) == expected.Text);
    }

    // Read again for one caller, the Call of the first slot: the slots of
    // that caller have all their fields, the others none, and the exception
    // check decides the same for that caller, however its callsign is
    // written.
    static Settings forCaller;
    forCaller = Settings{};
    Text255 caller = settings.ExceptionTable[0].Call;
    ConfigurationResult again = LoadConfiguration(forCaller, nullptr, &caller);
    CloseWhatTheRunOpened();
    FUZZ_CHECK(again.Message == MessageNone);
    FUZZ_CHECK(TextEquals(forCaller.SystemDir, settings.SystemDir) &&
               TextEquals(forCaller.SubProgramDir, settings.SubProgramDir));
    FUZZ_CHECK(forCaller.RunMode == settings.RunMode && forCaller.EndOption == settings.EndOption);
    for (std::size_t slot = 0; slot < 20; ++slot) {
        const ExceptionEntry &entry = forCaller.ExceptionTable[slot];
        const ExceptionEntry &whole = settings.ExceptionTable[slot];
        bool callers = TextEquals(whole.Call, caller);
        FUZZ_CHECK(TextEquals(entry.Call, callers ? whole.Call : Text255{}));
        FUZZ_CHECK(entry.Action == (callers ? whole.Action : 0) && entry.EndOption == (callers ? whole.EndOption : 0));
        FUZZ_CHECK(TextEquals(entry.Text, callers ? whole.Text : Text255{}));
    }
    for (bool lower : {false, true}) {
        Text255 callsign = caller;
        for (int i = 0; lower && i < callsign.Length; ++i)
            callsign.Chars[i] = LowerAscii(callsign.Chars[i]);
        TextAppend(callsign, TextOf("-1"));
        if (!TextEquals(BaseCallsign(callsign), caller))
            continue;  // a Call with a "-" of its own is no caller's key
        ExceptionOutcome fromWhole = CheckExceptions(settings, callsign);
        ExceptionOutcome fromCaller = CheckExceptions(forCaller, callsign);
        FUZZ_CHECK(fromWhole.Action == fromCaller.Action && fromWhole.Slot == fromCaller.Slot);
    }
    return 0;
}
