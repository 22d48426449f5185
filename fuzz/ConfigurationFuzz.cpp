// Fuzz target: the configuration reader on arbitrary file contents, held
// against a plain model of the rules: the same message, or the same settings
// and exception table; read again for callers, and with the file coming in
// small parts.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <unistd.h>

#include "ConfigurationModel.h"
#include "FuzzSupport.h"
#include "TestText.h"
#include "actions/Callsign.h"
#include "actions/Exceptions.h"
#include "config/Configuration.h"
#include "platform/Output.h"
#include "text/Words.h"

namespace {

// Reads again for one caller: the same outcome and, when the file is
// accepted, the same values; the slots of that caller have all their fields,
// the others none, and the exception check decides the same for that
// caller, however its callsign is written.
void CheckCallerRead(const Settings &settings, const ConfigurationResult &result, const Text255 &caller)
{
    static Settings forCaller;
    forCaller = Settings{};
    ConfigurationResult again = LoadConfiguration(forCaller, nullptr, &caller);
    CloseWhatTheRunOpened();
    FUZZ_CHECK(again.Message == result.Message && again.Value == result.Value && again.Line == result.Line);
    if (result.Message != MessageNone)
        return;
    FUZZ_CHECK(TextEquals(forCaller.SystemDir, settings.SystemDir) &&
               TextEquals(forCaller.SubProgramDir, settings.SubProgramDir));
    FUZZ_CHECK(forCaller.RunMode == settings.RunMode && forCaller.EndOption == settings.EndOption);
    for (std::size_t slot = 0; slot < ExceptionCapacity; ++slot) {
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
        ExceptionOutcome fromWhole = OutcomeOfSlot(settings, FindExceptionSlot(settings, BaseCallsign(callsign)));
        ExceptionOutcome fromCaller = OutcomeOfSlot(forCaller, FindExceptionSlot(forCaller, BaseCallsign(callsign)));
        FUZZ_CHECK(fromWhole.Action == fromCaller.Action && fromWhole.Slot == fromCaller.Slot);
    }
}

// Reads again with the file coming in parts of at most parts bytes, so that
// the end of what the read buffer holds falls at every place of a line: the
// same outcome and the same settings as the read in one part.
void CheckReadInParts(const Settings &settings, const ConfigurationResult &result, std::size_t parts)
{
    static Settings inParts;
    inParts = Settings{};
    FuzzReadLimit = parts;
    ConfigurationResult again = LoadConfiguration(inParts);
    FuzzReadLimit = 0;
    CloseWhatTheRunOpened();
    FUZZ_CHECK(again.Message == result.Message && again.Value == result.Value && again.Line == result.Line);
    FUZZ_CHECK(TextEquals(inParts.SystemDir, settings.SystemDir) &&
               TextEquals(inParts.SubProgramDir, settings.SubProgramDir));
    FUZZ_CHECK(inParts.RunMode == settings.RunMode && inParts.EndOption == settings.EndOption);
    FUZZ_CHECK(inParts.FilledSlots == settings.FilledSlots);
    for (std::size_t slot = 0; slot < ExceptionCapacity; ++slot) {
        const ExceptionEntry &entry = inParts.ExceptionTable[slot];
        const ExceptionEntry &whole = settings.ExceptionTable[slot];
        FUZZ_CHECK(TextEquals(entry.Call, whole.Call) && TextEquals(entry.Text, whole.Text));
        FUZZ_CHECK(entry.Action == whole.Action && entry.EndOption == whole.EndOption);
    }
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

    model::Configuration model = model::ReadConfiguration(std::string(reinterpret_cast<const char *>(data), size));
    if (!model.Message.empty()) {
        FUZZ_CHECK(FuzzOutput == model.Message);
    } else {
        FUZZ_CHECK(result.Message == MessageNone && FuzzOutput.empty());
        FUZZ_CHECK(S(settings.SystemDir) == model.SystemDir);
        FUZZ_CHECK(S(settings.SubProgramDir) == model.SubProgramDir);
        FUZZ_CHECK(settings.RunMode == model.RunMode && settings.EndOption == model.EndOption);
        for (std::size_t slot = 0; slot < ExceptionCapacity; ++slot) {
            model::Entry expected = slot < model.Entries.size() ? model.Entries[slot] : model::Entry{};
            const ExceptionEntry &entry = settings.ExceptionTable[slot];
            FUZZ_CHECK(S(entry.Call) == expected.Call);
            FUZZ_CHECK(entry.Action == expected.Action && entry.EndOption == expected.EndOption);
            FUZZ_CHECK(S(entry.Text) == expected.Text);
        }
    }

    // The callers: the Calls of the first and of the last slot filled, and
    // the first one with its last character changed, whose read must tell it
    // from lines that begin as the caller's do.
    int last = 0;
    for (int slot = 0; slot < ExceptionCapacity; ++slot)
        if (settings.ExceptionTable[slot].Call.Length > 0)
            last = slot;
    Text255 near = settings.ExceptionTable[0].Call;
    if (near.Length > 0)
        near.Chars[near.Length - 1] = near.Chars[near.Length - 1] == 'Z' ? 'Y' : 'Z';
    for (const Text255 &caller : {settings.ExceptionTable[0].Call, settings.ExceptionTable[last].Call, near})
        CheckCallerRead(settings, result, caller);

    // The parts' size from the last byte, so that the fuzzer can choose it.
    if (size > 0) {
        std::size_t parts = 1 + data[size - 1] % 64;
        CheckReadInParts(settings, result, parts);
        FuzzReadLimit = parts;
        CheckCallerRead(settings, result, settings.ExceptionTable[0].Call);
        FuzzReadLimit = 0;
    }
    return 0;
}
