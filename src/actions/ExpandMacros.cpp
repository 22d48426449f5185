// The six replacement passes: "," then "&1" to "&5", each on what the
// previous one left, so that a comma inside a caller's value stays a comma.
// ReplaceToken and the pass loop at the bottom are the rule; the one sweep
// of ExpandInOneSweep is a speed-up for the usual line, which works on
// 0-based indexes into Chars and stands back whenever it cannot give exactly
// what the passes give.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/ExpandMacros.h"

#include <string.h>

#include "platform/Arguments.h"

namespace {

constexpr int FirstMacroArgument = 5;
constexpr int MacroCount = 5;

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

// The six passes done as one sweep, into out; false when one sweep cannot
// stand for them. It can when the text holds no "&&" and no value that goes
// in holds a "&" (then no replacement forms a token that was not there from
// the start, and no comma of a value is ever met), and when no pass, taken
// in its order, makes the text longer than 255 (then nothing is ever cut):
// every comma and every token is then replaced, whatever the order.
bool ExpandInOneSweep(const Text255 &text, Text255 &out)
{
    const unsigned char *chars = text.Chars;
    int length = text.Length;
    int done = 0;
    int commas = 0;
    int growth[MacroCount] = {};
    for (int i = 0; i < length;) {
        unsigned char c = chars[i];
        if (c != ',' && c != '&') {
            if (done == TextCapacity)
                return false;
            out.Chars[done++] = c;
            ++i;
            continue;
        }
        if (c == ',') {
            if (done + 2 > TextCapacity)
                return false;
            out.Chars[done++] = '\n';
            out.Chars[done++] = '\r';
            ++commas;
            i += 1;
            continue;
        }
        unsigned char next = i + 1 < length ? chars[i + 1] : 0;
        if (next == '&')
            return false;
        if (next < '1' || next >= '1' + MacroCount) {
            if (done == TextCapacity)
                return false;
            out.Chars[done++] = '&';
            i += 1;
            continue;
        }
        const Text255 &value = Argument(FirstMacroArgument + (next - '1'));
        if (done + value.Length > TextCapacity || memchr(value.Chars, '&', value.Length) != nullptr)
            return false;
        memcpy(out.Chars + done, value.Chars, value.Length);
        done += value.Length;
        growth[next - '1'] += value.Length - 2;
        i += 2;
    }
    // The lengths after each pass, in the order of the passes.
    int passLength = length + commas;
    for (int k = 0; k < MacroCount; ++k) {
        if (passLength > TextCapacity)
            return false;
        passLength += growth[k];
    }
    out.Length = static_cast<uint8_t>(done);
    return true;
}

const unsigned char *FindChar(const Text255 &text, unsigned char c)
{
    return static_cast<const unsigned char *>(memchr(text.Chars, c, text.Length));
}

}  // namespace

void ExpandMacros(Text255 &text)
{
    if (FindChar(text, ',') == nullptr && FindChar(text, '&') == nullptr)
        return;  // no pass has anything to do
    Text255 swept;
    if (ExpandInOneSweep(text, swept)) {
        text = swept;
        return;
    }
    ReplaceToken(text, TextOf(","), TextOf("\n\r"));
    Text255 token = TextOf("&1");
    for (int k = 0; k < MacroCount; ++k) {
        token.Chars[1] = static_cast<unsigned char>('1' + k);
        ReplaceToken(text, token, Argument(FirstMacroArgument + k));
    }
}
