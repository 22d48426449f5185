// The DOS text-file reader.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/TextFile.h"

#include <assert.h>
#include <string.h>

#include "platform/BufferPlace.h"

#include "Block16.h"
#include "text/ByteScan.h"

namespace {

constexpr long Block = 16;

// Whether count bytes at at lie in the file's buffer with its slack, for
// the assertions of the reads that load whole blocks.
[[maybe_unused]] bool Readable(const TextFile &file, const unsigned char *at, size_t count)
{
    return at >= file.Buffer && at + count <= file.Buffer + sizeof file.Buffer;
}

// Reads the next part of the file into the buffer, all of whose bytes have
// been consumed; false at the end of the file.
[[gnu::always_inline]] inline bool ReadNextPart(TextFile &file)
{
    file.BufferOffset += static_cast<int64_t>(file.End);
    file.Start = 0;
    file.End = 0;
    if (file.Exhausted)
        return false;
    int64_t got = ReadFileBytes(file.File, file.Buffer, TextBufferSize);
    if (got < 0)
        EndWithRuntimeError(ErrorReadFault, file.Kind, Operation::Read);
    if (got == 0) {
        file.Exhausted = true;
        return false;
    }
    file.End = static_cast<size_t>(got);
    file.TextEnd = file.End;
    file.TextEndKnown = false;
    // A read that ends where the open found the file to end has read it
    // all: no read is made to be told so. (A file that gives no size, as
    // those of /proc, is read to its end.)
    if (file.File.Size > 0 && file.BufferOffset + got == file.File.Size)
        file.Exhausted = true;
    return true;
}

// Makes at least one unread byte available; false at the end of the file.
inline bool FillBuffer(TextFile &file)
{
    return file.Start < file.End || ReadNextPart(file);
}

// The first carriage return or Ctrl-Z in the unread part of the buffer, or
// its end.
size_t FindLineEnd(const TextFile &file)
{
    return static_cast<size_t>(
        FindEitherByte(file.Buffer + file.Start, file.Buffer + file.TextEnd, CarriageReturnByte, EndOfTextByte) -
        file.Buffer);
}

// The carriage return of the line at Start when the line lies in the buffer
// whole, within 255 characters and before any Ctrl-Z, with the byte behind
// its carriage return read too; else null.
const unsigned char *ShortLineEnd(const TextFile &file)
{
    const unsigned char *at = file.Buffer + file.Start;
    const unsigned char *reach =
        UncutLineBound(at, WholeLinesLimit(file.Buffer + file.TextEnd, file.Buffer + file.End));
    // The blocks loaded begin at at and in front of reach, neither behind
    // the last byte read: the slack holds the rest of a block.
    assert(Readable(file, reach > at ? reach - 1 : at, Block));
    const unsigned char *cr = at;
    MarkBits bits;
    while ((bits = MarksIn16(cr, CarriageReturnByte, EndOfTextByte, EndOfTextByte)) == 0) {
        cr += Block;
        if (cr >= reach)
            return nullptr;
    }
    cr += FirstMark(bits);
    if (cr >= reach || *cr != CarriageReturnByte)
        return nullptr;
    return cr;
}

// Consumes the line end at the carriage return at Start, whose byte behind
// may lie in the next part of the file.
void ConsumeLineEnd(TextFile &file)
{
    ++file.Start;
    if (FillBuffer(file) && BelongsToLineEnd(file.Buffer[file.Start]))
        ++file.Start;
}

// Consumes the next line and its line end; appends its characters to line
// unless line is null, and adds its length before the cut to length unless
// that is null. Gives what ended the line.
TextLineEnd ConsumeLine(TextFile &file, Text255 *line, size_t *length)
{
    while (FillBuffer(file)) {
        size_t end = FindLineEnd(file);
        if (length != nullptr)
            *length += end - file.Start;
        if (line != nullptr)
            TextAppendBytes(*line, file.Buffer + file.Start, end - file.Start);
        file.Start = end;
        if (end == file.End)
            continue;
        if (file.Buffer[end] == EndOfTextByte)
            return TextLineEnd::EndOfText;
        ConsumeLineEnd(file);
        return TextLineEnd::CarriageReturn;
    }
    return TextLineEnd::EndOfFile;
}

// Whether the line at Start may begin with prefix: true when it does, and
// when the text read so far ends before the prefix could be compared.
bool MayBeginWith(const TextFile &file, const char *prefix)
{
    const unsigned char *at = file.Buffer + file.Start;
    size_t known = file.TextEnd - file.Start;
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i == known)
            return true;
        // The prefix holds no Ctrl-Z: one here ends the text.
        if (at[i] != static_cast<unsigned char>(prefix[i]))
            return at[i] == EndOfTextByte;
    }
    return true;
}

// The first line start behind Start, up to the first Ctrl-Z, whose first
// character is first; 0 when there is none in the buffer, and then TextEnd
// is known. A line starts behind a carriage return, and behind the line feed
// that belongs to its line end. Start is no Ctrl-Z.
size_t NextLineStartWith(TextFile &file, unsigned char first)
{
    const unsigned char *buffer = file.Buffer;
    size_t from = file.Start + 1;
    while (from < file.TextEnd) {
        size_t p = static_cast<size_t>(
            FindEitherByte(buffer + from, buffer + file.TextEnd, first, EndOfTextByte) - buffer);
        if (p == file.TextEnd)
            break;
        if (buffer[p] == EndOfTextByte) {
            file.TextEnd = p;
            break;
        }
        if (BeginsLine(buffer + file.Start, buffer + p))
            return p;
        from = p + 1;
    }
    file.TextEndKnown = true;
    return 0;
}

// The last carriage return in the unread text of the buffer, or End when
// there is none. TextEnd must be known.
size_t LastCarriageReturn(const TextFile &file)
{
    for (size_t p = file.TextEnd; p > file.Start; --p)
        if (file.Buffer[p - 1] == CarriageReturnByte)
            return p - 1;
    return file.End;
}

}  // namespace

// On a page of its own start, so that a file of up to some 4,000 bytes
// touches one page of the buffer.
BBSPG_PLACED("buffers.text") alignas(4096) constinit TextFile RunTextFile{};

int OpenTextFileNamed(TextFile &file, FileKind kind, NamePart prefix, NamePart fixedName)
{
    file.Kind = kind;
    file.Start = 0;
    file.End = 0;
    file.TextEnd = 0;
    file.TextEndKnown = false;
    file.Exhausted = false;
    file.BufferOffset = 0;
    int err = OpenInputFileNamed(prefix, fixedName, file.File);
    file.IsOpen = err == 0;
    return err;
}

void ReadTextLine(TextFile &file, Text255 &line)
{
    const unsigned char *chars;
    size_t length;
    ReadTextLineInPlace(file, line, chars, length);
    if (chars != line.Chars) {
        memcpy(line.Chars, chars, length);
        line.Length = static_cast<uint8_t>(length);
    }
}

void ReadTextLineInPlace(TextFile &file, Text255 &line, const unsigned char *&chars, size_t &length)
{
    const unsigned char *cr = file.Start < file.End ? ShortLineEnd(file) : nullptr;
    if (cr == nullptr) {
        ReadTextLineExactly(file, line);
        chars = line.Chars;
        length = line.Length;
        return;
    }
    chars = file.Buffer + file.Start;
    length = static_cast<size_t>(cr - chars);
    assert(cr + 1 < file.Buffer + file.End);  // the byte behind, read
    file.Start += length + LineEndLength(cr);
}

// Apart from the in-place read, which it would slow down.
[[gnu::noinline]] TextLineFacts ReadTextLineExactly(TextFile &file, Text255 &line)
{
    line.Length = 0;
    TextLineFacts facts;
    facts.End = ConsumeLine(file, &line, &facts.Length);
    return facts;
}

void SkipTextLinesWithout(TextFile &file, const char *prefix)
{
    unsigned char first = static_cast<unsigned char>(prefix[0]);
    while (FillBuffer(file)) {
        if (MayBeginWith(file, prefix))
            return;
        size_t next = NextLineStartWith(file, first);
        if (next != 0) {
            file.Start = next;
            continue;
        }
        // No line in the rest of the buffer begins with prefix: go on at
        // the start of its last line, which may go on in the next buffer.
        size_t cr = LastCarriageReturn(file);
        if (cr == file.End) {
            ConsumeLine(file, nullptr, nullptr);
            continue;
        }
        file.Start = cr;
        ConsumeLineEnd(file);
    }
}

bool BufferedText(TextFile &file, const unsigned char *&chars, const unsigned char *&limit)
{
    if (!FillBuffer(file))
        return false;  // LCOV_EXCL_LINE the relay asks only where TextFileAtEnd found a byte in the buffer
    if (!file.TextEndKnown) {
        file.TextEnd = static_cast<size_t>(
            FindByte(file.Buffer + file.Start, file.Buffer + file.End, EndOfTextByte) - file.Buffer);
        file.TextEndKnown = true;
    }
    chars = file.Buffer + file.Start;
    limit = WholeLinesLimit(file.Buffer + file.TextEnd, file.Buffer + file.End);
    limit = limit > chars ? limit : chars;
    assert(Readable(file, limit, ReadableAtLimit));
    return true;
}

void SkipBufferedText(TextFile &file, size_t count)
{
    file.Start += count;
}

bool TextFileAtEnd(TextFile &file)
{
    return !FillBuffer(file) || file.Buffer[file.Start] == EndOfTextByte;
}

void CloseTextFile(TextFile &file)
{
    if (file.IsOpen)
        CloseInputFile(file.File);
    file.IsOpen = false;
}
