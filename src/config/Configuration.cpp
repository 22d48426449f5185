// The configuration reader: four value lines, then the exception section up
// to its "-----" terminator. Comment lines are allowed only in front of the
// value lines and in front of the first line of the section.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Configuration.h"

#include <string.h>

#include "platform/Arguments.h"
#include "platform/TextFile.h"
#include "text/Numbers.h"
#include "text/Words.h"

namespace {

constexpr unsigned char Space = ' ';

// The open file, the number of the line read last, where to note the lines
// (none for the program itself), and the caller whose slots get their
// fields (none: every slot).
struct Reader {
    TextFile &File;
    ConfigurationLines *Lines;
    const Text255 *Caller;
    int Line = 0;
};

void NoteLine(const Reader &reader, int ConfigurationLines::*part)
{
    if (reader.Lines != nullptr)
        reader.Lines->*part = reader.Line;
}

void ReadLine(Reader &reader, Text255 &line)
{
    ++reader.Line;
    ReadTextLine(reader.File, line);
}

// The next line that does not begin with "#"; at the end of the file, the
// empty line, so that a file ending in comments cannot hold the reader.
void ReadConfigLine(Reader &reader, Text255 &line)
{
    do
        ReadLine(reader, line);
    while (line.Length > 0 && line.Chars[0] == '#');
}

uint8_t NumberModulo256(const unsigned char *chars, size_t count)
{
    return static_cast<uint8_t>(BytesToInt32(chars, count) & 0xFF);
}

uint8_t NumberModulo256(const Text255 &line)
{
    return NumberModulo256(line.Chars, line.Length);
}

// The word that begins at index at (at the end of the line: none) as
// ExtractWords gives it alone, up to its end, or with the rest of the line
// when no word follows it; and in at the index of the word behind it (the
// line's length when there is none).
size_t WordEnd(const Text255 &line, size_t &at)
{
    const unsigned char *chars = line.Chars;
    size_t length = line.Length;
    size_t end = at;
    while (end < length && chars[end] != Space)
        ++end;
    size_t next = end;
    while (next < length && chars[next] == Space)
        ++next;
    at = next;
    return next == length ? length : end;
}

// Fields: the callsign, the action, the end option, then the rest of the line
// from word 4 on, or the whole line when it has fewer than four words. Each
// word is taken as ExtractWords gives it alone; the line is walked once.
void FillExceptionEntry(ExceptionEntry &entry, const Text255 &line, Text255 *callWord)
{
    const unsigned char *chars = line.Chars;
    size_t length = line.Length;
    size_t at = 0;
    while (at < length && chars[at] == Space)
        ++at;
    size_t begin = at;
    size_t end = WordEnd(line, at);
    if (callWord != nullptr)
        *callWord = TextOfBytes(chars + begin, end - begin);
    size_t callLength = end - begin < CallLength ? end - begin : CallLength;
    for (size_t i = 0; i < callLength; ++i)
        entry.Call.Chars[i] = UpperAscii(chars[begin + i]);
    entry.Call.Length = static_cast<uint8_t>(callLength);
    begin = at;
    end = WordEnd(line, at);
    entry.Action = NumberModulo256(chars + begin, end - begin);
    begin = at;
    end = WordEnd(line, at);
    entry.EndOption = NumberModulo256(chars + begin, end - begin);
    size_t text = at == length ? 0 : at;
    size_t textLength = length - text < ExceptionTextLength ? length - text : ExceptionTextLength;
    memcpy(entry.Text.Chars, chars + text, textLength);
    entry.Text.Length = static_cast<uint8_t>(textLength);
}

// Whether the Call that the line would give, its first word as
// ExtractWords gives it upper-cased and cut to six characters, is key.
bool GivesCall(const Text255 &line, const Text255 &key)
{
    size_t at = 0;
    while (at < line.Length && line.Chars[at] == Space)
        ++at;
    // Most lines differ from the key in their first character.
    if (key.Length > 0 && (at == line.Length || UpperAscii(line.Chars[at]) != key.Chars[0]))
        return false;
    size_t begin = at;
    size_t end = WordEnd(line, at);
    size_t callLength = end - begin < CallLength ? end - begin : CallLength;
    if (callLength != key.Length)
        return false;
    for (size_t i = 0; i < callLength; ++i)
        if (UpperAscii(line.Chars[begin + i]) != key.Chars[i])
            return false;
    return true;
}

bool IsTerminator(const Text255 &line)
{
    // The first byte alone tells for almost every line.
    const unsigned char *c = line.Chars;
    return line.Length >= 5 && c[0] == '-' && c[1] == '-' && c[2] == '-' && c[3] == '-' && c[4] == '-';
}

ConfigurationResult Found(MessageCode message, int value, const Reader &reader)
{
    return {message, value, reader.Line};
}

// The value lines and the exception section, from the open file.
ConfigurationResult ReadSettings(Reader &reader, Settings &settings)
{
    ReadConfigLine(reader, settings.SystemDir);
    NoteLine(reader, &ConfigurationLines::SystemDir);
    ReadConfigLine(reader, settings.SubProgramDir);
    NoteLine(reader, &ConfigurationLines::SubProgramDir);
    Text255 line;
    ReadConfigLine(reader, line);
    NoteLine(reader, &ConfigurationLines::RunMode);
    settings.RunMode = NumberModulo256(line);
    if (settings.RunMode != 1 && settings.RunMode != 2)
        return Found(MessageBadRunMode, settings.RunMode, reader);
    ReadConfigLine(reader, line);
    NoteLine(reader, &ConfigurationLines::EndOption);
    settings.EndOption = NumberModulo256(line);
    if (settings.EndOption != 0 && settings.EndOption != 1)
        return Found(MessageBadEndOption, settings.EndOption, reader);

    int exceptionCount = 0;
    ReadConfigLine(reader, line);
    while (!IsTerminator(line)) {
        if (++exceptionCount > ExceptionCapacity)
            return Found(MessageTooManyExceptions, ExceptionCapacity, reader);
        int slot = exceptionCount - 1;
        ConfigurationLines *lines = reader.Lines;
        if (lines != nullptr)
            lines->Slot[slot] = reader.Line;
        if (reader.Caller == nullptr || GivesCall(line, *reader.Caller)) {
            FillExceptionEntry(settings.ExceptionTable[slot], line, lines != nullptr ? &lines->CallWord[slot] : nullptr);
            settings.FilledSlots |= SlotBit(slot);
        }
        ReadLine(reader, line);
    }
    NoteLine(reader, &ConfigurationLines::Terminator);
    return {};
}

}  // namespace

ConfigurationResult LoadConfiguration(Settings &settings, ConfigurationLines *lines, const Text255 *caller)
{
    // Without a known own path there is no file of the program's own to
    // read, and ".CFG" of the working folder is someone else's.
    TextFile &file = RunTextFile;
    NamePart base = BasePath();
    if (base.Length == 0 || OpenTextFile(file, FileKind::Configuration, base, ".CFG") != 0)
        return {MessageNoConfiguration, 0, 0};
    Reader reader{file, lines, caller, 0};
    ConfigurationResult result = ReadSettings(reader, settings);
    CloseTextFile(file);
    return result;
}

