// Filling a line that goes to the BBS: commas become line breaks and the
// tokens "&1" to "&5" become the caller's values (arguments 5 to 9).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "text/Text255.h"

inline constexpr int MacroCount = 5;
static_assert(MacroCount >= 1 && MacroCount <= 9, "a token is an ampersand and one digit from 1");

// What a sweep needs of the value of one token, by its digit: its first 16
// bytes (all of it, mostly), how much longer than its token it makes a
// text, and its length for the sweeps (256 when it holds an ampersand: such
// a value never goes in by a sweep).
struct MacroValue {
    unsigned char Head[16];
    const Text255 *Text;
    int Growth;
    int SweptLength;
};
static_assert(sizeof(MacroValue::Head) <= TextCapacity, "a value's head is copied from the front of its text");

// The values of the tokens "&1" to "&5", looked at once for all the lines
// of a run; how much shorter than its token the shortest
// value is (0 to 2); and the most output a line may have at the start of a
// block of 16 for the block's marks to go in without a check each (the
// least ptrdiff_t when a value is longer than 16 or holds an ampersand: then
// every mark is checked).
struct MacroValues {
    MacroValue Of[MacroCount];
    int MostShrink = 0;
    ptrdiff_t RoomyBelow = PTRDIFF_MIN;
};
// Takes the texts of the tokens "&1" to "&5", texts[0] to texts[4], which
// must stay as they are while the values are used.
MacroValues TakeMacroValues(const Text255 *const texts[MacroCount]);

// The six passes done as one sweep over the length bytes at chars (at most
// 255) into out, which has room for 255: the length of the result, or -1
// when one sweep cannot stand for the passes. It can when the line holds no
// "&&" and no value that goes in holds a "&" (then no replacement forms a
// token that was not there from the start, and no comma of a value is ever
// met), and when no pass, taken in its order, makes the text longer than
// 255 (then nothing is ever cut): every comma and every token is then
// replaced, whatever the order.
int ExpandInOneSweep(const unsigned char *chars, int length, const MacroValues &values, unsigned char *out);

// Room that ExpandLinesInOneSweep needs in out for one more line: twice a
// line's 256 bytes (the plain bytes in front of the last mark, and what a
// line of 255 may hold behind it) and two blocks of 16 copied whole.
inline constexpr size_t SweptLineRoom = 2 * (TextCapacity + 1) + 2 * 16;

// Bytes that the sweep of the lines reads at and behind its limit: a
// token's two bytes at the last place in front of it, and the block of 16
// behind them that is copied whole.
inline constexpr size_t SweepReadsAtLimit = 2 + 16 - 1;

// The same sweep for the lines from chars on, each up to its carriage
// return, with the search for the line end done in the same scan, each
// written to out followed by CR LF: as many lines as one sweep can stand for
// the passes of, whose carriage return lies before limit and within 255
// characters of the line's start, while out has SweptLineRoom left of its
// room. Gives the number of bytes taken from chars (whole lines and their
// line ends, with one line feed behind a carriage return), and in written
// the number written. SweepReadsAtLimit bytes at and behind limit must be
// readable.
size_t ExpandLinesInOneSweep(const unsigned char *chars, const unsigned char *limit, const MacroValues &values,
                             unsigned char *out, size_t room, size_t &written);

// Edits text in place, the tokens filled with values; the result is cut at
// 255 characters after every replacement.
void ExpandMacros(Text255 &text, const MacroValues &values);
