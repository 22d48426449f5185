// The configuration reader: four value lines, then the exception section up
// to its "-----" terminator. Comment lines are allowed only in front of the
// value lines and in front of the first line of the section.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Configuration.h"

#include "platform/Arguments.h"
#include "platform/TextFile.h"
#include "text/Numbers.h"
#include "text/Words.h"

namespace {

TextFile ConfigurationFile;

// The open file, the number of the line read last, and where to note the
// lines (none for the program itself).
struct Reader {
    TextFile &File;
    ConfigurationLines *Lines;
    int Line = 0;
};

void NoteLine(const Reader &reader, int ConfigurationLines::*part)
{
    if (reader.Lines != nullptr)
        reader.Lines->*part = reader.Line;
}

void ReadLine(Reader &reader, Text255 &line)
{
    ReadTextLine(reader.File, line);
    ++reader.Line;
}

// The next line that does not begin with "#"; at the end of the file, the
// empty line, so that a file ending in comments cannot hold the reader.
void ReadConfigLine(Reader &reader, Text255 &line)
{
    do
        ReadLine(reader, line);
    while (TextChar(line, 1) == '#');
}

uint8_t NumberModulo256(const Text255 &text)
{
    return static_cast<uint8_t>(TextToInt(text) & 0xFF);
}

// Fields: the callsign, the action, the end option, then the rest of the line
// from word 4 on, or the whole line when it has fewer than four words. Each
// word is taken as ExtractWords gives it alone; the line is walked once.
void FillExceptionEntry(ExceptionEntry &entry, const Text255 &line, Text255 *callWord)
{
    int at = WordPos(line, 1);
    Text255 word = WordAt(line, at, at);
    if (callWord != nullptr)
        *callWord = word;
    entry.Call = LeftPart(UpperCase(word), CallLength);
    word = WordAt(line, at, at);
    entry.Action = NumberModulo256(word);
    word = WordAt(line, at, at);
    entry.EndOption = NumberModulo256(word);
    entry.Text = TextPart(line, at == 0 ? 1 : at, ExceptionTextLength);
}

ConfigurationResult Found(MessageCode message, int value, const Reader &reader)
{
    return {message, value, reader.Line};
}

// The value lines and the exception section, from the open file.
ConfigurationResult ReadSettings(Reader &reader, Settings &settings)
{
    Text255 line;
    ReadConfigLine(reader, settings.SystemDir);
    NoteLine(reader, &ConfigurationLines::SystemDir);
    ReadConfigLine(reader, settings.SubProgramDir);
    NoteLine(reader, &ConfigurationLines::SubProgramDir);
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
    while (!TextStartsWith(line, "-----")) {
        if (++exceptionCount > ExceptionCapacity)
            return Found(MessageTooManyExceptions, ExceptionCapacity, reader);
        int slot = exceptionCount - 1;
        ConfigurationLines *lines = reader.Lines;
        if (lines != nullptr)
            lines->Slot[slot] = reader.Line;
        FillExceptionEntry(settings.ExceptionTable[slot], line, lines != nullptr ? &lines->CallWord[slot] : nullptr);
        ReadLine(reader, line);
    }
    NoteLine(reader, &ConfigurationLines::Terminator);
    return {};
}

}  // namespace

ConfigurationResult LoadConfiguration(Settings &settings, ConfigurationLines *lines)
{
    // Without a known own path there is no file of the program's own to
    // read, and ".CFG" of the working folder is someone else's.
    TextFile &file = ConfigurationFile;
    NamePart base = BasePath();
    if (base.Length == 0 || OpenTextFile(file, FileKind::Configuration, base, ".CFG") != 0)
        return {MessageNoConfiguration, 0, 0};
    Reader reader{file, lines};
    ConfigurationResult result = ReadSettings(reader, settings);
    CloseTextFile(file);
    return result;
}

