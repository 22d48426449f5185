// The configuration reader: four value lines, then the exception section up
// to its "-----" terminator. Comment lines are allowed only in front of the
// value lines and in front of the first line of the section.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Configuration.h"

#include "config/Settings.h"
#include "platform/Arguments.h"
#include "driver/ReportError.h"
#include "platform/TextFile.h"
#include "text/Numbers.h"
#include "text/Words.h"

namespace {

TextFile ConfigurationFile;
int ExceptionCount = 0;

std::uint8_t NumberModulo256(const Text255 &text)
{
    return static_cast<std::uint8_t>(TextToInt(text) & 0xFF);
}

// Fields: the callsign, the action, the end option, then the rest of the line
// from word 4 on, or the whole line when it has fewer than four words. Each
// word is taken as ExtractWords gives it alone; the line is walked once.
void FillExceptionEntry(ExceptionEntry &entry, const Text255 &line)
{
    int at = WordPos(line, 1);
    Text255 word = WordAt(line, at, at);
    entry.Call = LeftPart(UpperCase(word), CallLength);
    word = WordAt(line, at, at);
    entry.Action = NumberModulo256(word);
    word = WordAt(line, at, at);
    entry.EndOption = NumberModulo256(word);
    entry.Text = TextPart(line, at == 0 ? 1 : at, ExceptionTextLength);
}

}  // namespace

void ReadConfigLine(Text255 &line)
{
    do
        ReadTextLine(ConfigurationFile, line);
    while (TextChar(line, 1) == '#');
}

void LoadConfiguration()
{
    TextFile &file = ConfigurationFile;
    // Without a known own path there is no file of the program's own to
    // read, and ".CFG" of the working folder is someone else's.
    NamePart base = BasePath();
    if (base.Length == 0 || OpenTextFile(file, FileKind::Configuration, base, ".CFG") != 0)
        ReportError(MessageNoConfiguration);

    Text255 line;
    ReadConfigLine(SystemDir);
    ReadConfigLine(SubProgramDir);
    ReadConfigLine(line);
    RunMode = NumberModulo256(line);
    if (RunMode != 1 && RunMode != 2)
        ReportError(MessageBadRunMode);
    ReadConfigLine(line);
    EndOption = NumberModulo256(line);
    if (EndOption != 0 && EndOption != 1)
        ReportError(MessageBadEndOption);

    ReadConfigLine(line);
    while (!TextStartsWith(line, "-----")) {
        if (++ExceptionCount > ExceptionCapacity)
            ReportError(MessageTooManyExceptions);
        FillExceptionEntry(ExceptionTable[ExceptionCount - 1], line);
        ReadTextLine(file, line);
    }
    CloseTextFile(file);
}
