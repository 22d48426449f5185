// The configuration reader: four value lines, then the exception section up
// to its "-----" terminator. Comment lines are allowed only in front of the
// value lines and in front of the first line of the section.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/Configuration.h"

#include <string.h>

#include "BufferedLines.h"
#include "platform/Arguments.h"
#include "platform/TextFile.h"
#include "text/CopyBytes.h"
#include "text/Numbers.h"
#include "text/Words.h"

namespace {

constexpr unsigned char Space = ' ';

// One line of the file: its bytes where they lie, in the read buffer when
// the line lies there whole, else in Copy, where it was read the usual way.
struct Line {
    const unsigned char *Chars = nullptr;
    size_t Length = 0;
    Text255 Copy;
};

// The open file, the number of the line read last, where to note the lines
// (none for the program itself), and the lines of the read buffer that are
// taken in place.
struct Reader {
    TextFile &File;
    ConfigurationLines *Lines;
    const Text255 *Caller;
    int Line = 0;
    BufferedLines Buffered;
};

void NoteLine(const Reader &reader, int ConfigurationLines::*part)
{
    if (reader.Lines != nullptr)
        reader.Lines->*part = reader.Line;
}

// A line that does not lie in the buffer whole is read the usual way, once
// the file has been told how much was read in place. Apart, so that the
// line taken in place pays nothing for it.
[[gnu::noinline]] void ReadLineFromFile(Reader &reader, Line &line)
{
    if (reader.Buffered.From != nullptr)
        SkipBufferedText(reader.File, BufferedLinesTaken(reader.Buffered));
    ReadTextLine(reader.File, line.Copy);
    line.Chars = line.Copy.Chars;
    line.Length = line.Copy.Length;
    StartBufferedLines(reader.Buffered, reader.File);
}

[[gnu::always_inline]] inline void ReadLine(Reader &reader, Line &line)
{
    ++reader.Line;
    if (!TakeBufferedLine(reader.Buffered, line.Chars, line.Length))
        ReadLineFromFile(reader, line);
}

// The next line that does not begin with "#"; at the end of the file, the
// empty line, so that a file ending in comments cannot hold the reader.
void ReadConfigLine(Reader &reader, Line &line)
{
    do
        ReadLine(reader, line);
    while (line.Length > 0 && line.Chars[0] == '#');
}

uint8_t NumberModulo256(const unsigned char *chars, size_t count)
{
    return static_cast<uint8_t>(BytesToInt32(chars, count) & 0xFF);
}

uint8_t NumberModulo256(const Line &line)
{
    return NumberModulo256(line.Chars, line.Length);
}

// The word that begins at index at (at the end of the line: none) as
// ExtractWords gives it alone, up to its end, or with the rest of the line
// when no word follows it; and in at the index of the word behind it (the
// line's length when there is none).
size_t WordEnd(const Line &line, size_t &at)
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
void FillExceptionEntry(ExceptionEntry &entry, const Line &line, Text255 *callWord)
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
bool GivesCall(const Line &line, const Text255 &key)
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

void CopyLine(Text255 &text, const Line &line)
{
    CopyBytes(text.Chars, line.Chars, line.Length);
    text.Length = static_cast<uint8_t>(line.Length);
}

bool IsTerminator(const Line &line)
{
    // The first byte alone tells for almost every line.
    const unsigned char *c = line.Chars;
    return line.Length >= 5 && c[0] == '-' && c[1] == '-' && c[2] == '-' && c[3] == '-' && c[4] == '-';
}

// Whether the line, which lies in place with its carriage return behind it,
// surely neither ends the section nor gives the key as its Call: it does
// not begin with "-", and its first word differs from the key, upper-cased,
// in a character within the key's length (a key holds at most six, all of
// which a Call keeps). A line longer than 255 characters is told the same
// way, since its cut keeps the word's characters in front of the cut.
// folded is the key's first character with bit 5 set, which is its lower
// case when it is a letter: a first character that differs from it so set
// is neither the key's nor its lower case (the other characters that it
// matches go to the full test).
[[gnu::always_inline]] inline bool SurelyOthers(const unsigned char *chars, const Text255 &key, unsigned char folded)
{
    // A callsign begins with a letter or a digit, above "-" and the space:
    // one compare tells such a line from both.
    if (__builtin_expect(*chars <= '-', 0)) {
        if (*chars == '-')
            return false;
        while (*chars == Space)
            ++chars;
    }
    if ((*chars | 0x20) != folded)
        return true;
    for (int i = 1; i < key.Length; ++i)
        if (UpperAscii(chars[i]) != key.Chars[i])
            return true;
    return false;
}

// Takes in place, at most most of them, the next lines that are surely
// other callers' exception lines; gives how many. The walk is held here
// whole, so that it goes on in registers.
int SkipOthersLines(BufferedLines &lines, const Text255 &key, int most)
{
    BufferedLines walk = lines;
    unsigned char folded = key.Chars[0] | 0x20;
    int left = most;
    const unsigned char *end = nullptr;
    while (left > 0 && FindBufferedLineEnd(walk, end) && SurelyOthers(walk.Next, key, folded)) {
        PassBufferedLine(walk, end);
        --left;
    }
    lines = walk;
    return most - left;
}

ConfigurationResult Found(MessageCode message, int value, const Reader &reader)
{
    return {message, value, reader.Line};
}

// The value lines and the exception section, from the open file.
ConfigurationResult ReadSettings(Reader &reader, Settings &settings)
{
    Line line;
    ReadConfigLine(reader, line);
    CopyLine(settings.SystemDir, line);
    NoteLine(reader, &ConfigurationLines::SystemDir);
    ReadConfigLine(reader, line);
    CopyLine(settings.SubProgramDir, line);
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

    // The program's own read (a caller's key, no lines to note) passes over
    // the lines that surely are others' without looking at them as a whole.
    const Text255 *caller = reader.Caller;
    bool skips = reader.Lines == nullptr && caller != nullptr && caller->Length > 0 && caller->Length <= CallLength;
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
            settings.FilledSlots |= uint32_t{1} << slot;
        }
        if (skips) {
            int skipped = SkipOthersLines(reader.Buffered, *caller, ExceptionCapacity - exceptionCount);
            exceptionCount += skipped;
            reader.Line += skipped;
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
    Reader reader{file, lines, caller, 0, {}};
    StartBufferedLines(reader.Buffered, file);
    ConfigurationResult result = ReadSettings(reader, settings);
    CloseTextFile(file);
    return result;
}

