// The six replacement passes: "," then "&1" to "&5", each on what the
// previous one left, so that a comma inside a caller's value stays a comma.
// ReplaceToken and the pass loop at the bottom are the rule; the one sweep
// of ExpandInOneSweep is a speed-up for the usual line, which stands back
// whenever it cannot give exactly what the passes give.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "actions/ExpandMacros.h"

#include <assert.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "Block16.h"
#include "text/ByteScan.h"
#include "text/DosText.h"

namespace {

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

constexpr int Block = 16;

bool HoldsAmpersand(const Text255 &text)
{
    if (text.Length > Block)
        return FindChar(text, '&') != nullptr;
    MarkBits bits = MarksIn16(text.Chars, '&', '&', '&');
    return bits != 0 && FirstMark(bits) < text.Length;
}

// The most that the marks of a block of 16 may bring a line's output to,
// counted from the output at the block's start, when no value is longer
// than longest: a mark lies at most 15 bytes in, the bytes in front of it
// grow by at most one a comma or longest - 2 a token of two, and what it
// stands for takes at most longest or 2.
constexpr int BlockGrowth(int longest)
{
    int grown = 7 * (longest - 2) > 15 ? 7 * (longest - 2) : 15;
    return 15 + grown + (longest > 2 ? longest : 2);
}

}  // namespace

MacroValues TakeMacroValues(const Text255 *const texts[MacroCount])
{
    MacroValues values;
    int longest = 0;
    bool ampersand = false;
    for (int k = 0; k < MacroCount; ++k) {
        const Text255 &text = *texts[k];
        MacroValue &value = values.Of[k];
        Copy16(value.Head, text.Chars);
        value.Text = &text;
        value.Growth = text.Length - 2;
        bool holdsAmpersand = HoldsAmpersand(text);
        value.SweptLength = holdsAmpersand ? TextCapacity + 1 : text.Length;
        ampersand = ampersand || holdsAmpersand;
        if (-value.Growth > values.MostShrink)
            values.MostShrink = -value.Growth;
        if (text.Length > longest)
            longest = text.Length;
    }
    if (!ampersand && longest <= Block)
        values.RoomyBelow = TextCapacity - BlockGrowth(longest);
    return values;
}

namespace {

// The sweep over the input into the output. Between two marks (a comma, an
// ampersand, a line's carriage return) the bytes go over unchanged, to the
// address Delta further on.
struct Sweep {
    uintptr_t Delta = 0;
    const unsigned char *Resume = nullptr;     // the first input byte behind the last mark
    const unsigned char *Line = nullptr;       // the line being swept
    const unsigned char *LineLimit = nullptr;  // its end must lie in front of this
    unsigned char *LineOut = nullptr;          // where its output begins
};

[[gnu::always_inline]] inline unsigned char *OutputOf(const Sweep &sweep, const unsigned char *at)
{
    return reinterpret_cast<unsigned char *>(reinterpret_cast<uintptr_t>(at) + sweep.Delta);
}

[[gnu::always_inline]] inline void BeginLine(Sweep &sweep, const unsigned char *line, const unsigned char *limit)
{
    sweep.Line = line;
    sweep.LineLimit = UncutLineBound(line, limit);
    sweep.LineOut = OutputOf(sweep, line);
}

void BeginSweep(Sweep &sweep, const unsigned char *chars, const unsigned char *limit, unsigned char *out)
{
    sweep.Delta = reinterpret_cast<uintptr_t>(out) - reinterpret_cast<uintptr_t>(chars);
    sweep.Resume = chars;
    BeginLine(sweep, chars, limit);
}

// The bytes behind a mark, 16 of them, where they belong; the next mark or
// block overwrites those that are not plain.
[[gnu::always_inline]] inline void Resume(Sweep &sweep, const unsigned char *behind)
{
    sweep.Resume = behind;
    Copy16(OutputOf(sweep, behind), behind);
}

// Whether no pass, taken in its order, makes the line from line to end
// longer than 255, by its commas and tokens counted one by one. The line
// holds no "&&".
bool PassesFit(const unsigned char *line, const unsigned char *end, const MacroValues &values)
{
    int tokens[MacroCount] = {};
    ptrdiff_t passLength = end - line;
    for (const unsigned char *at = line; at < end; ++at) {
        if (*at == ',') {
            ++passLength;
            continue;
        }
        unsigned k = static_cast<unsigned>(at[1] - '1');
        if (*at == '&' && k < MacroCount) {
            ++tokens[k];
            ++at;
        }
    }
    for (int k = 0; k < MacroCount; ++k) {
        if (passLength > TextCapacity)
            return false;
        passLength += tokens[k] * values.Of[k].Growth;
    }
    return passLength <= TextCapacity;
}

// Whether the line that ends at end is, as swept, what the passes give: no
// pass, taken in its order, makes it longer than 255. Its output is as long
// as the last pass leaves it, and an earlier pass is longer than that by at
// most what the values shorter than their tokens took off: at most
// MostShrink a token, of which a line of n bytes holds at most n / 2. So
// the usual line fits at once, and only a long one has its marks counted.
[[gnu::always_inline]] inline bool LineFits(const Sweep &sweep, const unsigned char *end, const MacroValues &values)
{
    ptrdiff_t length = end - sweep.Line;
    ptrdiff_t output = OutputOf(sweep, end) - sweep.LineOut;
    if (output + (length * values.MostShrink >> 1) <= TextCapacity) {
        assert(PassesFit(sweep.Line, end, values));  // the bound of n / 2 tokens holds
        return true;
    }
    return PassesFit(sweep.Line, end, values);
}

// Writing what a comma or a token stands for keeps the line's output
// within 255, which keeps every line's output within 2 * 256 + 32 bytes of
// its start: up to 255 in front of the last mark, up to 256 + 16 input
// bytes behind it, and a block copied whole. Checked looks at that for each
// mark; without it the block is known to stay within 255, and every value
// to be of at most 16 bytes without an ampersand.

// Writes the line break that the comma at mark stands for and moves on
// behind it; false when one sweep cannot stand for the passes here.
template <bool Checked>
[[gnu::always_inline]] inline bool TakeComma(Sweep &sweep, const unsigned char *mark)
{
    unsigned char *out = OutputOf(sweep, mark);
    if (Checked && out - sweep.LineOut + 2 > TextCapacity)
        return false;
    // Unchecked, BlockGrowth's bound keeps the line within 255.
    assert(out - sweep.LineOut + 2 <= TextCapacity);
    out[0] = '\n';
    out[1] = '\r';
    ++sweep.Delta;
    Resume(sweep, mark + 1);
    return true;
}

// Writes the value of the token that begins with the ampersand at mark and
// moves on behind it (a plain ampersand is copied already); false when one
// sweep cannot stand for the passes here.
template <bool Checked>
[[gnu::always_inline]] inline bool TakeAmpersand(Sweep &sweep, const unsigned char *mark, const MacroValues &values)
{
    size_t k = static_cast<unsigned char>(mark[1] - '1');
    if (k >= MacroCount)
        return mark[1] != '&';
    const MacroValue &value = values.Of[k];
    unsigned char *out = OutputOf(sweep, mark);
    if (Checked && out - sweep.LineOut + value.SweptLength > TextCapacity)
        return false;
    // Unchecked, BlockGrowth's bound keeps the line within 255, and every
    // value is of a block at most.
    assert(out - sweep.LineOut + value.SweptLength <= TextCapacity);
    assert(Checked || value.Growth + 2 <= Block);
    if (Checked && value.Growth + 2 > Block)
        memcpy(out, value.Text->Chars, value.Text->Length);
    else
        Copy16(out, value.Head);  // a fixed size: one store, not a call
    sweep.Delta += static_cast<uintptr_t>(static_cast<intptr_t>(value.Growth));
    Resume(sweep, mark + 2);
    return true;
}

// Ends the line at its carriage return cr with CR LF and begins the next
// one behind its line end; false when the line is not what the passes give.
[[gnu::always_inline]] inline bool EndLine(Sweep &sweep, const unsigned char *cr, const unsigned char *limit,
                                           const MacroValues &values)
{
    if (!LineFits(sweep, cr, values))
        return false;
    unsigned char *out = OutputOf(sweep, cr);
    out[0] = '\r';
    out[1] = '\n';
    constexpr size_t Written = 2;
    size_t ending = LineEndLength(cr);
    sweep.Delta += Written - ending;
    BeginLine(sweep, cr + ending, limit);
    // A line end as long as the one written leaves the bytes behind it where
    // they belong already, as plain bytes of this block and of the blocks to
    // come.
    if (ending != Written)
        Resume(sweep, cr + ending);
    return true;
}

enum class Swept { Going, Stopped, Failed };

// Takes the mark at mark. With Lines, each line ends at a carriage return,
// and the sweep stops at the line's limit and when out has less than
// SweptLineRoom left for the next line; else the one line is the text up to
// limit and ends there. Without Checked the mark's block lies in front of
// the line's limit and within RoomyBelow of its output.
template <bool Lines, bool Checked>
[[gnu::always_inline]] inline Swept TakeOneMark(Sweep &sweep, const unsigned char *mark, const unsigned char *limit,
                                                const MacroValues &values, const unsigned char *outEnd)
{
    if (Checked && mark >= sweep.LineLimit)
        return Swept::Stopped;
    if (!Lines || *mark != CarriageReturnByte) {
        bool taken = *mark == ',' ? TakeComma<Checked>(sweep, mark) : TakeAmpersand<Checked>(sweep, mark, values);
        return taken ? Swept::Going : Swept::Failed;
    }
    if (!EndLine(sweep, mark, limit, values))
        return Swept::Failed;
    if (outEnd - sweep.LineOut < static_cast<ptrdiff_t>(SweptLineRoom))
        return Swept::Stopped;
    return Swept::Going;
}

// Takes the marks that bits gives of the block at block, in their order,
// each with the check or each without; Going when all are taken.
template <bool Lines, bool Checked>
[[gnu::always_inline]] inline Swept TakeMarks(Sweep &sweep, const unsigned char *block, MarkBits bits,
                                              const unsigned char *limit, const MacroValues &values,
                                              const unsigned char *outEnd)
{
    for (; bits != 0; bits = WithoutFirstMark(bits)) {
        const unsigned char *mark = block + static_cast<unsigned>(FirstMark(bits));
        assert(mark - block < Block);  // as BlockGrowth counts a mark's place
        Swept swept = TakeOneMark<Lines, Checked>(sweep, mark, limit, values, outEnd);
        if (swept != Swept::Going)
            return swept;
    }
    return Swept::Going;
}

// The input is looked at in blocks of 16 at fixed places, each copied whole
// to where its plain bytes belong, then its marks are taken one by one:
// without a check each where the whole block lies in front of the line's
// limit and the line's output leaves room for all it can grow (a line
// ending in the block leaves the next one more). False when the current
// line cannot be swept. (A copy for each of Lines: with the choice made
// while it runs the relay takes half as long again.)
template <bool Lines>
[[gnu::always_inline]] inline bool SweepBlocksOf(Sweep &sweep, const unsigned char *limit, const MacroValues &values,
                                                const unsigned char *outEnd)
{
    for (const unsigned char *block = sweep.Line;; block += Block) {
        bool whole = sweep.LineLimit - block >= Block;
        if (__builtin_expect(!whole, 0) && block >= sweep.LineLimit)
            return true;
        const unsigned char *from = sweep.Resume > block ? sweep.Resume : block;
        Copy16(OutputOf(sweep, from), from);
        bool checked = !whole || OutputOf(sweep, block) - sweep.LineOut > values.RoomyBelow;
        MarkBits bits = MarksIn16(block, Lines ? CarriageReturnByte : '&', ',', '&');
        Swept swept = checked ? TakeMarks<Lines, true>(sweep, block, bits, limit, values, outEnd)
                              : TakeMarks<Lines, false>(sweep, block, bits, limit, values, outEnd);
        if (swept != Swept::Going)
            return swept == Swept::Stopped;
    }
}

// The sweep's state is walked in a copy of its own: the output is written
// through byte pointers, which could point into the caller's record as far
// as the compiler knows, and would make it keep that record in memory.
template <bool Lines>
bool SweepBlocks(Sweep &sweep, const unsigned char *limit, const MacroValues &values, const unsigned char *outEnd)
{
    Sweep walk = sweep;
    bool swept = SweepBlocksOf<Lines>(walk, limit, values, outEnd);
    sweep = walk;
    return swept;
}

}  // namespace

size_t ExpandLinesInOneSweep(const unsigned char *chars, const unsigned char *limit, const MacroValues &values,
                             unsigned char *out, size_t room, size_t &written)
{
    written = 0;
    if (room < SweptLineRoom)
        return 0;
    Sweep sweep;
    BeginSweep(sweep, chars, limit, out);
    SweepBlocks<true>(sweep, limit, values, out + room);
    written = static_cast<size_t>(sweep.LineOut - out);
    return static_cast<size_t>(sweep.Line - chars);
}

// The text is copied first, so that the blocks may reach beyond its end.
int ExpandInOneSweep(const unsigned char *chars, int length, const MacroValues &values, unsigned char *out)
{
    static unsigned char text[TextCapacity + 2 * Block];
    static unsigned char swept[SweptLineRoom];
    static_assert(sizeof text >= TextCapacity + SweepReadsAtLimit, "the sweep reads behind the text's end");
    memcpy(text, chars, static_cast<size_t>(length));
    memset(text + length, 0, sizeof text - static_cast<size_t>(length));  // no digit behind a last "&"
    Sweep sweep;
    BeginSweep(sweep, text, text + length, swept);
    const unsigned char *end = text + length;
    if (!SweepBlocks<false>(sweep, end, values, swept + sizeof swept) || !LineFits(sweep, end, values))
        return -1;
    int done = static_cast<int>(OutputOf(sweep, end) - swept);
    memcpy(out, swept, static_cast<size_t>(done));
    return done;
}

void ExpandMacros(Text255 &text, const MacroValues &values)
{
    if (FindChar(text, ',') == nullptr && FindChar(text, '&') == nullptr)
        return;  // no pass has anything to do
    Text255 swept;
    int done = ExpandInOneSweep(text.Chars, text.Length, values, swept.Chars);
    if (done >= 0) {
        memcpy(text.Chars, swept.Chars, static_cast<size_t>(done));
        text.Length = static_cast<uint8_t>(done);
        return;
    }
    ReplaceToken(text, TextOf(","), TextOf("\n\r"));
    Text255 token = TextOf("&1");
    for (int k = 0; k < MacroCount; ++k) {
        token.Chars[1] = static_cast<unsigned char>('1' + k);
        ReplaceToken(text, token, *values.Of[k].Text);
    }
}
