// Filling a line that goes to the BBS: commas become line breaks and the
// tokens "&1" to "&5" become arguments 5 to 9.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "text/Text255.h"

inline constexpr int MacroCount = 5;

// The values of the tokens "&1" to "&5", arguments 5 to 9, and whether each
// holds an ampersand, looked at once for all the lines of a run.
struct MacroValues {
    const Text255 *Value[MacroCount];
    bool HoldsAmpersand[MacroCount];
};
MacroValues TakeMacroValues();

// The six passes done as one sweep over the length bytes at chars (at most
// 255) into out, which has room for 255: the length of the result, or -1
// when one sweep cannot stand for the passes. It can when the line holds no
// "&&" and no value that goes in holds a "&" (then no replacement forms a
// token that was not there from the start, and no comma of a value is ever
// met), and when no pass, taken in its order, makes the text longer than
// 255 (then nothing is ever cut): every comma and every token is then
// replaced, whatever the order.
int ExpandInOneSweep(const unsigned char *chars, int length, const MacroValues &values, unsigned char *out);

// The same sweep for the line at chars, up to its carriage return, which
// must lie before limit (else -1), with the search for the line end done in
// the same scan: the result's length or -1, and in lineLength the length of
// the line. 16 bytes must be readable at and behind limit, and out must
// have room for 255 + 16.
int ExpandLineInOneSweep(const unsigned char *chars, const unsigned char *limit, const MacroValues &values,
                         unsigned char *out, size_t &lineLength);

// Edits text in place; the result is cut at 255 characters after every
// replacement.
void ExpandMacros(Text255 &text);
