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

bool IsPrefixOf(const Text255 &prefix, const Text255 &text)
{
    return prefix.Length <= text.Length && TextEquals(prefix, TextPart(text, 1, prefix.Length));
}

bool HeaderSelectsDigits(const Text255 &header, const Text255 &digits)
{
    int words = WordCount(header);
    for (int w = 2; w <= words; ++w) {
        Text255 selector = ExtractWords(header, w, 1);
        if (w == 2 && TextEquals(selector, TextOf("@@")))
            return true;
        if (IsPrefixOf(selector, digits))
            return true;
    }
    return false;
}

// The body lines behind the header just read, up to the next header. A line
// is read before the end is tested, so a header on the last line gives one
// empty line.
void WriteSection(TextFile &file, Text255 &line)
{
    do {
        ReadTextLine(file, line);
        if (IsSectionHeader(line))
            return;
        WriteLine(line);
    } while (!TextFileAtEnd(file));
}

}  // namespace

bool IsSectionHeader(const Text255 &line)
{
    return TextStartsWith(line, "@@");
}

bool HeaderSelects(const Text255 &header, uint8_t number)
{
    return HeaderSelectsDigits(header, IntToText(number));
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
        ReadTextLine(file, line);
        if (IsSectionHeader(line) && HeaderSelectsDigits(line, digits)) {
            WriteSection(file, line);
            return true;
        }
    }
}
