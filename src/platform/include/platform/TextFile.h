// DOS text files, read line by line through a fixed buffer by the rules of
// text/DosText.h (a line's end, Ctrl-Z, the cut at 255 characters, behind
// which the rest of a line is skipped).
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/Failure.h"
#include "platform/OpenFile.h"
#include "text/DosText.h"
#include "text/Text255.h"

inline constexpr size_t TextBufferSize = 128 * 1024;
// Bytes behind the buffer that are never read into, so that a scan may load
// a block of 16 anywhere in the buffer.
inline constexpr size_t TextBufferSlack = 16;
// Bytes that can be read at and behind the limit that BufferedText gives,
// which lies at or in front of the last byte read.
inline constexpr size_t ReadableAtLimit = 1 + TextBufferSlack;

// All zero until opened, so that the run's text file takes no code before
// main to set up (and no constant that would put its buffer into the
// executable): IsOpen says whether File holds a file.
struct TextFile {
    OpenedFile File = {0, 0};
    bool IsOpen = false;
    FileKind Kind = FileKind{};
    size_t Start = 0;   // next unread byte in Buffer
    size_t End = 0;     // one past the last byte read into Buffer
    // The first Ctrl-Z in Buffer before End, else End; until TextEndKnown
    // it is End and a Ctrl-Z may lie before it: each scan of the reader
    // looks for one together with what it looks for, and only BufferedText
    // looks for it alone, once per buffer.
    size_t TextEnd = 0;
    bool TextEndKnown = false;
    bool Exhausted = false;  // the last read found the end of the file
    int64_t BufferOffset = 0;  // where Buffer[0] lies in the file
    unsigned char Buffer[TextBufferSize + TextBufferSlack];
};

// Opens prefix + fixedName (see OpenInputFile); 0 or the error number. Kind
// names the file in runtime error reports.
[[nodiscard]] int OpenTextFileNamed(TextFile &file, FileKind kind, NamePart prefix, NamePart fixedName);
// The same for a fixed name written out where it is called (as OpenInputFile).
[[nodiscard, gnu::always_inline]] inline int OpenTextFile(TextFile &file, FileKind kind, NamePart prefix,
                                                          const char *fixedName)
{
    return OpenTextFileNamed(file, kind, prefix, PartOf(fixedName));
}

// Reads the next line into line; at the end of the text, the empty line.
// Can end the run: a read that fails gives the runtime error report.
void ReadTextLine(TextFile &file, Text255 &line);

// What ended a line that ReadTextLineExactly read.
enum class TextLineEnd {
    CarriageReturn,
    EndOfText,   // a Ctrl-Z, which ends the text
    EndOfFile,   // no character left: a last line without a line end, or none
};

// What the exact read of a line sees beyond its characters.
struct TextLineFacts {
    size_t Length = 0;   // before the cut at 255
    TextLineEnd End = TextLineEnd::EndOfFile;
};

// Reads the next line into line as ReadTextLine does, the way the reads
// take a line that is not in the buffer whole: a part at a time, across the
// ends of the buffer. The program needs only the line; bbspg-check reads a
// file's lines this way for what ended each one and its length before the
// cut. Can end the run as ReadTextLine.
TextLineFacts ReadTextLineExactly(TextFile &file, Text255 &line);

// Reads the next line as ReadTextLine does, and gives its characters where
// they lie: in the read buffer when the line lies there whole (valid until
// the next read from the file), else in line, which it was read into.
void ReadTextLineInPlace(TextFile &file, Text255 &line, const unsigned char *&chars, size_t &length);

// Consumes, as ReadTextLine would but without keeping them, the next lines
// that surely do not begin with prefix; stops in front of a line that may
// begin with it (read it to see) or at the end of the text. The prefix holds
// neither a carriage return nor a Ctrl-Z. Can end the run as ReadTextLine.
void SkipTextLinesWithout(TextFile &file, const char *prefix);

// The unread text in the buffer, for lines to be read in place: its first
// byte, and the limit before which a line's carriage return must lie for the
// line to be taken so (the line then ends before any Ctrl-Z, and the byte
// behind its carriage return is in the buffer too). ReadableAtLimit bytes
// can be read at and behind the limit. False at the end of the file. Can
// end the run as ReadTextLine, since it may read the next part of the file.
bool BufferedText(TextFile &file, const unsigned char *&chars, const unsigned char *&limit);

// Consumes count bytes of what BufferedText gave: whole lines with their
// line ends, as ReadTextLine would.
void SkipBufferedText(TextFile &file, size_t count);

// True when no character is left or the next one is a Ctrl-Z. Consumes no
// character, but may read the next part of the file to see one, and so can
// end the run as ReadTextLine.
bool TextFileAtEnd(TextFile &file);

void CloseTextFile(TextFile &file);

// The text file of the program's run: the configuration, then the command
// file or the section text, each opened after the one before was closed, so
// that a run touches the pages of one buffer only.
extern TextFile RunTextFile;
