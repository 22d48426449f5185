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

// The runs of plain bytes between the commas and ampersands are copied
// whole; the checks are those of the passes, in their order.
int ExpandInOneSweep(const unsigned char *chars, int length, const MacroValues &values, unsigned char *out)
{
    const unsigned char *at = chars;
    const unsigned char *end = chars + length;
    int done = 0;
    int commas = 0;
    int growth[MacroCount] = {};
    for (;;) {
        const unsigned char *mark = FindEitherByte(at, end, ',', '&');
        int run = static_cast<int>(mark - at);
        if (done + run > TextCapacity)
            return -1;
        memcpy(out + done, at, static_cast<size_t>(run));
        done += run;
        if (mark == end)
            break;
        at = mark + 1;
        if (*mark == ',') {
            if (done + 2 > TextCapacity)
                return -1;
            out[done++] = '\n';
            out[done++] = '\r';
            ++commas;
            continue;
        }
        unsigned char next = at < end ? *at : 0;
        if (next == '&')
            return -1;
        if (next < '1' || next >= '1' + MacroCount) {
            if (done == TextCapacity)
                return -1;
            out[done++] = '&';
            continue;
        }
        int k = next - '1';
        const Text255 &value = *values.Value[k];
        if (done + value.Length > TextCapacity || values.HoldsAmpersand[k])
            return -1;
        memcpy(out + done, value.Chars, value.Length);
        done += value.Length;
        growth[k] += value.Length - 2;
        ++at;
    }
    // The lengths after each pass, in the order of the passes.
    int passLength = length + commas;
    for (int k = 0; k < MacroCount; ++k) {
        if (passLength > TextCapacity)
            return -1;
        passLength += growth[k];
    }
    return done;
}

// Blocks of 16 are copied whole into out and looked at for a carriage
// return, a comma or an ampersand; the output counts only the bytes in front
// of the first, and the rest of the block is copied again behind it.
int ExpandLineInOneSweep(const unsigned char *chars, const unsigned char *limit, const MacroValues &values,
                         unsigned char *out, size_t &lineLength)
{
    constexpr int Block = 16;
    const unsigned char *at = chars;
    int done = 0;
    int commas = 0;
    int growth[MacroCount] = {};
    for (;;) {
        int plain = FirstOfThreeIn16(at, '\r', ',', '&');
        memcpy(out + done, at, Block);
        if (at + plain >= limit)
            return -1;
        at += plain;
        done += plain;
        if (done > TextCapacity)
            return -1;
        if (plain == Block)
            continue;
        unsigned char c = *at++;
        if (c == '\r')
            break;
        if (c == ',') {
            if (done + 2 > TextCapacity)
                return -1;
            out[done++] = '\n';
            out[done++] = '\r';
            ++commas;
            continue;
        }
        unsigned char next = *at;
        if (next == '&')
            return -1;
        if (next < '1' || next >= '1' + MacroCount) {
            if (done == TextCapacity)
                return -1;
            out[done++] = '&';
            continue;
        }
        int k = next - '1';
        const Text255 &value = *values.Value[k];
        if (done + value.Length > TextCapacity || values.HoldsAmpersand[k])
            return -1;
        if (value.Length <= Block)
            memcpy(out + done, value.Chars, Block);
        else
            memcpy(out + done, value.Chars, value.Length);
        done += value.Length;
        growth[k] += value.Length - 2;
        ++at;
    }
    lineLength = static_cast<size_t>(at - 1 - chars);
    int passLength = static_cast<int>(lineLength) + commas;
    for (int k = 0; k < MacroCount; ++k) {
        if (passLength > TextCapacity)
            return -1;
        passLength += growth[k];
    }
    return done;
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
