// The configuration's lines taken in place from the read buffer, one after
// the other: each window of the text (64 bytes, or 16 with NEON) is looked
// at once for all the carriage returns in it and for a Ctrl-Z, and a line
// the buffer does not hold whole in front of a Ctrl-Z is left to the usual
// read. Inline, so that a walk over many lines stays in registers.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "Block16.h"
#include "platform/TextFile.h"

// The text is looked at a window at a time, whose carriage returns are one
// word of 64 bits: four blocks of 16 bytes where MarkBits holds one bit a
// byte in its low 16 (SSE2, plain words), one block where MarkBits is 64
// bits wide and holds four bits a byte (NEON).
inline constexpr int WindowBlocks = sizeof(MarkBits) < 8 ? 4 : 1;
inline constexpr long WindowBytes = 16 * WindowBlocks;
inline constexpr int MarkShift = WindowBlocks == 4 ? 0 : 2;  // of a bit's index, to its byte's

// The unread bytes that BufferedBytes gave, and how far their lines are
// taken. The limit is the one that BufferedBytes gave until a window shows a
// Ctrl-Z in front of it, and then that Ctrl-Z: a line must end in front of
// it to be taken, as for the limit of BufferedText.
struct BufferedLines {
    const unsigned char *From = nullptr;    // the text's first byte; null at the end of the file
    const unsigned char *Next = nullptr;    // the first byte not taken
    const unsigned char *Window = nullptr;  // the window that Ends are of
    ptrdiff_t Left = 0;                     // bytes from Window to the limit
    uint64_t Ends = 0;                      // its carriage returns at and behind Next
};

// The carriage returns of block i of the window at window, in their place
// in the window's word.
[[gnu::always_inline]] inline uint64_t CarriageReturnsOfBlock(const unsigned char *window, int i)
{
    return uint64_t{MarksIn16(window + 16 * i, '\r', '\r', '\r')} << (16 * i);
}

// The Ctrl-Zs of block i of the window at window, as the block's own marks.
[[gnu::always_inline]] inline MarkBits EndsOfTextInBlock(const unsigned char *window, int i)
{
    return MarksIn16(window + 16 * i, EndOfTextByte, EndOfTextByte, EndOfTextByte);
}

// The window's first Ctrl-Z in front of left, as the new left; else left.
// Of the window only the blocks that begin in front of left are read.
// Apart, since a configuration seldom holds one.
[[gnu::noinline]] inline ptrdiff_t CutAtEndOfText(const unsigned char *window, ptrdiff_t left)
{
    for (int i = 0; i < WindowBlocks && left > 16 * i; ++i) {
        MarkBits found = EndsOfTextInBlock(window, i);
        if (found != 0) {
            ptrdiff_t at = 16 * i + FirstMark(found);
            return at < left ? at : left;
        }
    }
    return left;
}

// What a window holds: its carriage returns, and whether a Ctrl-Z.
struct WindowMarks {
    uint64_t Ends;
    bool EndOfText;
};

// The marks of a window that reaches past the limit by more than 16 bytes,
// of which only the blocks that begin in front of the limit are read (16
// bytes can be read at and behind it). Apart, since it is the last window of
// the buffer.
[[gnu::noinline]] inline WindowMarks MarksInPart(const unsigned char *window, ptrdiff_t left)
{
    uint64_t ends = 0;
    MarkBits endsOfText = 0;
    for (int i = 0; left > 16 * i; ++i) {
        ends |= CarriageReturnsOfBlock(window, i);
        endsOfText |= EndsOfTextInBlock(window, i);
    }
    return {ends, endsOfText != 0};
}

// Looks at the window at Window: its carriage returns, and the limit cut at
// a Ctrl-Z in front of it. The walk goes by value into what is apart, so
// that it can stay in registers.
[[gnu::always_inline]] inline void LookAtWindow(BufferedLines &lines)
{
    const unsigned char *window = lines.Window;
    bool endOfText = false;
    if constexpr (WindowBlocks == 1) {
        lines.Ends = CarriageReturnsOfBlock(window, 0);
        endOfText = EndsOfTextInBlock(window, 0) != 0;
    } else if (lines.Left < WindowBytes - 16) {
        WindowMarks marks = MarksInPart(window, lines.Left);
        lines.Ends = marks.Ends;
        endOfText = marks.EndOfText;
    } else {
        lines.Ends = CarriageReturnsOfBlock(window, 0) | CarriageReturnsOfBlock(window, 1) |
                     CarriageReturnsOfBlock(window, 2) | CarriageReturnsOfBlock(window, 3);
        endOfText = HoldsByteIn64(window, EndOfTextByte);
    }
    if (endOfText)
        lines.Left = CutAtEndOfText(window, lines.Left);
}

// Starts on the unread text of the file's buffer. Can end the run as
// BufferedBytes.
inline void StartBufferedLines(BufferedLines &lines, TextFile &file)
{
    const unsigned char *from = nullptr;
    const unsigned char *limit = nullptr;
    if (BufferedBytes(file, from, limit)) {
        lines = {from, from, from, limit - from, 0};
        LookAtWindow(lines);
        return;
    }
    lines = {};
}

// Finds the carriage return that ends the next line, when it lies before
// the limit: the line then holds no Ctrl-Z, and the byte behind it is read.
// False when it does not (always at the end of the file): the line is then
// the usual read's, behind the BufferedLinesTaken bytes. Takes nothing.
[[gnu::always_inline]] inline bool FindBufferedLineEnd(BufferedLines &lines, const unsigned char *&end)
{
    while (lines.Ends == 0) {
        if (lines.Left <= WindowBytes)
            return false;
        lines.Window += WindowBytes;
        lines.Left -= WindowBytes;
        LookAtWindow(lines);
    }
    ptrdiff_t at = __builtin_ctzll(lines.Ends) >> MarkShift;
    end = lines.Window + at;
    return at < lines.Left;
}

// Takes the next line, which ends at end, with its line end: the carriage
// return and one line feed behind it, as ReadTextLine consumes them.
[[gnu::always_inline]] inline void PassBufferedLine(BufferedLines &lines, const unsigned char *end)
{
    lines.Ends &= lines.Ends - 1;
    lines.Next = end + (end[1] == '\n' ? 2 : 1);
}

// The next line as ReadTextLine would give it, its first character and its
// length, when it ends before the limit within 255 characters; else false,
// and nothing is taken.
[[gnu::always_inline]] inline bool TakeBufferedLine(BufferedLines &lines, const unsigned char *&chars, size_t &length)
{
    const unsigned char *end = nullptr;
    if (!FindBufferedLineEnd(lines, end) || end - lines.Next > TextCapacity)
        return false;
    chars = lines.Next;
    length = static_cast<size_t>(end - lines.Next);
    PassBufferedLine(lines, end);
    return true;
}

// How many bytes of the text the lines taken hold, with their line ends.
inline size_t BufferedLinesTaken(const BufferedLines &lines)
{
    return static_cast<size_t>(lines.Next - lines.From);
}
