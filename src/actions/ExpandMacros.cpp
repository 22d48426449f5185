// The six replacement passes: "," then "&1" to "&5", each on what the
// previous one left, so that a comma inside a caller's value stays a comma.
// ReplaceToken and the pass loop at the bottom are the rule; the one sweep
// of ExpandInOneSweep is a speed-up for the usual line, which stands back
// whenever it cannot give exactly what the passes give.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/ExpandMacros.h"

#include <string.h>

#include "Block16.h"
#include "platform/Arguments.h"
#include "text/ByteScan.h"

namespace {

constexpr int FirstMacroArgument = 5;

// One pass of the rule: replaces every occurrence of token, searching the
// whole text again after each replacement, so that an occurrence formed by
// an inserted value and its neighbours is replaced too. (Speed-up: the text
// in front of the last replacement held no occurrence before it, so the
// search resumes just in front of the inserted value, where the character
// before it may begin a token, with the same result.) When the value holds
// the token itself, the rule resumes the search behind the inserted value
// instead, and stops once the 255 cut has reached into it.
void ReplaceToken(Text255 &text, const Text255 &token, const Text255 &value)
{
    bool valueHoldsToken = TextSearch(value, token) != 0;
    int from = 1;
    for (;;) {
        int at = TextSearchFrom(text, token, from);
        if (at == 0)
            return;
        TextDelete(text, at, token.Length);
        TextInsert(text, at, value);
        if (valueHoldsToken) {
            from = at + value.Length;
            if (from - 1 > text.Length)
                return;
        } else {
            from = at - (token.Length - 1);
        }
    }
}

const unsigned char *FindChar(const Text255 &text, unsigned char c)
{
    const unsigned char *end = text.Chars + text.Length;
    const unsigned char *found = FindByte(text.Chars, end, c);
    return found == end ? nullptr : found;
}

}  // namespace

MacroValues TakeMacroValues()
{
    MacroValues values;
    for (int k = 0; k < MacroCount; ++k) {
        values.Value[k] = &Argument(FirstMacroArgument + k);
        values.HoldsAmpersand[k] = FindChar(*values.Value[k], '&') != nullptr;
    }
    return values;
}

namespace {

// What a sweep over one line has done so far: the bytes written, and what
// the passes would have done, for telling at the end whether any of them,
// taken in its order, would have made the text longer than 255.
struct Sweep {
    int Done = 0;
    int Commas = 0;
    int Growth[MacroCount] = {};
};

// Writes what the comma or ampersand at at stands for behind what the sweep
// wrote to out, and moves at behind it; false when one sweep cannot stand
// for the passes here. The checks are those of the passes, in their order.
// With Wide, a value of up to 16 bytes is copied as a block of 16, for
// which out has room.
template <bool Wide>
bool TakeMark(Sweep &sweep, const unsigned char *&at, const unsigned char *end, const MacroValues &values,
              unsigned char *out)
{
    if (*at++ == ',') {
        if (sweep.Done + 2 > TextCapacity)
            return false;
        out[sweep.Done++] = '\n';
        out[sweep.Done++] = '\r';
        ++sweep.Commas;
        return true;
    }
    unsigned char next = at < end ? *at : 0;
    if (next == '&')
        return false;
    if (next < '1' || next >= '1' + MacroCount) {
        if (sweep.Done == TextCapacity)
            return false;
        out[sweep.Done++] = '&';
        return true;
    }
    int k = next - '1';
    const Text255 &value = *values.Value[k];
    if (sweep.Done + value.Length > TextCapacity || values.HoldsAmpersand[k])
        return false;
    memcpy(out + sweep.Done, value.Chars, Wide && value.Length <= 16 ? 16 : value.Length);
    sweep.Done += value.Length;
    sweep.Growth[k] += value.Length - 2;
    ++at;
    return true;
}

// Whether the passes, taken in their order on a line of length characters,
// keep it within 255 after each of them.
bool PassesFit(const Sweep &sweep, int length)
{
    int passLength = length + sweep.Commas;
    for (int k = 0; k < MacroCount; ++k) {
        if (passLength > TextCapacity)
            return false;
        passLength += sweep.Growth[k];
    }
    return true;
}

}  // namespace

// The runs of plain bytes between the commas and ampersands are copied
// whole.
int ExpandInOneSweep(const unsigned char *chars, int length, const MacroValues &values, unsigned char *out)
{
    const unsigned char *at = chars;
    const unsigned char *end = chars + length;
    Sweep sweep;
    for (;;) {
        const unsigned char *mark = FindEitherByte(at, end, ',', '&');
        int run = static_cast<int>(mark - at);
        if (sweep.Done + run > TextCapacity)
            return -1;
        memcpy(out + sweep.Done, at, static_cast<size_t>(run));
        sweep.Done += run;
        at = mark;
        if (at == end)
            break;
        if (!TakeMark<false>(sweep, at, end, values, out))
            return -1;
    }
    return PassesFit(sweep, length) ? sweep.Done : -1;
}

namespace {

// One line of ExpandLinesInOneSweep, written to out with its CR LF: the
// bytes written, or -1 when it cannot be taken so; in next the start of the
// line behind it. Blocks of 16 are copied whole behind what was written and
// looked at for a carriage return, a comma or an ampersand; the output
// counts only the bytes in front of the first, and the rest of the block is
// copied again behind what that one stands for.
int SweepLine(const unsigned char *line, const unsigned char *limit, const MacroValues &values, unsigned char *out,
              const unsigned char *&next)
{
    constexpr int Block = 16;
    if (limit - line > TextCapacity + 1)
        limit = line + TextCapacity + 1;
    const unsigned char *at = line;
    Sweep sweep;
    for (;;) {
        int plain = FirstOfThreeIn16(at, '\r', ',', '&');
        memcpy(out + sweep.Done, at, Block);
        at += plain;
        sweep.Done += plain;
        if (at >= limit || sweep.Done > TextCapacity)
            return -1;
        if (plain == Block)
            continue;
        if (*at == '\r')
            break;
        if (!TakeMark<true>(sweep, at, limit, values, out))
            return -1;
    }
    if (!PassesFit(sweep, static_cast<int>(at - line)))
        return -1;
    out[sweep.Done] = '\r';
    out[sweep.Done + 1] = '\n';
    next = at + (at[1] == '\n' ? 2 : 1);
    return sweep.Done + 2;
}

}  // namespace

size_t ExpandLinesInOneSweep(const unsigned char *chars, const unsigned char *limit, const MacroValues &values,
                             unsigned char *out, size_t room, size_t &written)
{
    const unsigned char *line = chars;
    size_t done = 0;
    while (done + SweptLineRoom <= room) {
        int lineDone = SweepLine(line, limit, values, out + done, line);
        if (lineDone < 0)
            break;
        done += static_cast<size_t>(lineDone);
    }
    written = done;
    return static_cast<size_t>(line - chars);
}

void ExpandMacros(Text255 &text)
{
    if (FindChar(text, ',') == nullptr && FindChar(text, '&') == nullptr)
        return;  // no pass has anything to do
    Text255 swept;
    int done = ExpandInOneSweep(text.Chars, text.Length, TakeMacroValues(), swept.Chars);
    if (done >= 0) {
        memcpy(text.Chars, swept.Chars, static_cast<size_t>(done));
        text.Length = static_cast<uint8_t>(done);
        return;
    }
    ReplaceToken(text, TextOf(","), TextOf("\n\r"));
    Text255 token = TextOf("&1");
    for (int k = 0; k < MacroCount; ++k) {
        token.Chars[1] = static_cast<unsigned char>('1' + k);
        ReplaceToken(text, token, Argument(FirstMacroArgument + k));
    }
}
