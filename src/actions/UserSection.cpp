// The section display: the first section whose "@@" header selects the
// caller's number. A selector selects the numbers whose decimal text begins
// with it; "@@" as the header's second word selects every number.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/UserSection.h"

#include "platform/Arguments.h"
#include "platform/Failure.h"
#include "platform/Output.h"
#include "platform/TextFile.h"
#include "text/Numbers.h"
#include "text/Words.h"

namespace {

// Whether the line of length characters at chars is a header.
bool IsHeader(const unsigned char *chars, size_t length)
{
    return length >= 2 && chars[0] == '@' && chars[1] == '@';
}

// The selectors are the header's words from the second on, each as
// ExtractWords gives it alone (the last one with the spaces at the end of
// the line), walked in place. The header begins with "@@", its first word.
bool HeaderSelectsDigits(const unsigned char *chars, size_t length, const Text255 &digits)
{
    size_t at = 0;
    while (at < length && chars[at] != ' ')
        ++at;
    for (int word = 2;; ++word) {
        while (at < length && chars[at] == ' ')
            ++at;
        if (at == length)
            return false;
        size_t begin = at;
        while (at < length && chars[at] != ' ')
            ++at;
        size_t end = at;
        while (at < length && chars[at] == ' ')
            ++at;
        if (at == length)
            end = length;
        int count = static_cast<int>(end - begin);
        if (SelectsEveryNumber(chars + begin, count, word) || SelectorSelects(chars + begin, count, digits))
            return true;
    }
}

// The body lines behind the header just read, up to the next header, each
// written from where it lies. A line is read before the end is tested, so a
// header on the last line gives one empty line.
void WriteSection(TextFile &file, Text255 &line)
{
    do {
        const unsigned char *chars;
        size_t length;
        ReadTextLineInPlace(file, line, chars, length);
        if (IsHeader(chars, length))
            return;
        WriteLineOf(chars, length);
    } while (!TextFileAtEnd(file));
}

}  // namespace

bool IsSectionHeader(const Text255 &line)
{
    return IsHeader(line.Chars, line.Length);
}

bool SelectsEveryNumber(const unsigned char *selector, int count, int word)
{
    return word == 2 && count == 2 && selector[0] == '@' && selector[1] == '@';
}

bool SelectorSelects(const unsigned char *selector, int count, const Text255 &digits)
{
    if (count > digits.Length)
        return false;
    for (int i = 0; i < count; ++i)
        if (selector[i] != digits.Chars[i])
            return false;
    return true;
}

bool SelectsEveryNumber(const Text255 &selector, int word)
{
    return SelectsEveryNumber(selector.Chars, selector.Length, word);
}

bool SelectorSelects(const Text255 &selector, const Text255 &digits)
{
    return SelectorSelects(selector.Chars, selector.Length, digits);
}

bool ShowUserSection(uint8_t number)
{
    TextFile &file = RunTextFile;
    int err = OpenTextFile(file, FileKind::SectionText, BasePath(), ".TXT");
    if (err != 0)
        EndWithRuntimeError(err, FileKind::SectionText, Operation::Open);
    Text255 digits = IntToText(number);
    Text255 line;
    for (;;) {
        SkipTextLinesWithout(file, "@@");  // body lines, skipped without a copy
        if (TextFileAtEnd(file))
            return false;
        const unsigned char *chars;
        size_t length;
        ReadTextLineInPlace(file, line, chars, length);
        if (IsHeader(chars, length) && HeaderSelectsDigits(chars, length, digits)) {
            WriteSection(file, line);
            return true;
        }
    }
}
