// The DOS text-file reader.
#include "platform/TextFile.h"

#include <cerrno>
#include <cstring>

#include "platform/SystemCalls.h"

namespace {

constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char EndOfText = 26;

// Makes at least one unread byte available; false at the end of the file.
bool FillBuffer(TextFile &file)
{
    if (file.Start < file.End)
        return true;
    file.Start = 0;
    file.End = 0;
    if (file.Exhausted)
        return false;
    for (;;) {
        ssize_t got = SysRead(file.File.Descriptor, file.Buffer, TextBufferSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RuntimeError(ErrorReadFault, file.Kind, Operation::Read);
        if (got == 0) {
            file.Exhausted = true;
            return false;
        }
        file.End = static_cast<std::size_t>(got);
        return true;
    }
}

// The first carriage return or Ctrl-Z in the unread part of the buffer, or
// its end.
std::size_t FindLineEnd(const TextFile &file)
{
    const unsigned char *from = file.Buffer + file.Start;
    std::size_t count = file.End - file.Start;
    const void *cr = std::memchr(from, CarriageReturn, count);
    if (cr != nullptr)
        count = static_cast<std::size_t>(static_cast<const unsigned char *>(cr) - from);
    const void *eot = std::memchr(from, EndOfText, count);
    if (eot != nullptr)
        count = static_cast<std::size_t>(static_cast<const unsigned char *>(eot) - from);
    return file.Start + count;
}

}  // namespace

int OpenTextFile(TextFile &file, FileKind kind, const Text255 &prefix, const char *fixedName)
{
    file.Kind = kind;
    file.Start = 0;
    file.End = 0;
    file.Exhausted = false;
    return OpenInputFile(prefix, fixedName, file.File);
}

void ReadTextLine(TextFile &file, Text255 &line)
{
    line.Length = 0;
    while (FillBuffer(file)) {
        std::size_t end = FindLineEnd(file);
        TextAppendBytes(line, file.Buffer + file.Start, end - file.Start);
        file.Start = end;
        if (end == file.End)
            continue;
        if (file.Buffer[end] == EndOfText)
            return;
        ++file.Start;  // the carriage return
        if (FillBuffer(file) && file.Buffer[file.Start] == LineFeed)
            ++file.Start;
        return;
    }
}

bool TextFileAtEnd(TextFile &file)
{
    return !FillBuffer(file) || file.Buffer[file.Start] == EndOfText;
}

void CloseTextFile(TextFile &file)
{
    CloseInputFile(file.File);
}
