// Fuzz target: the command relay, which takes a line in place from the read
// buffer and expands it in one sweep where it can, held against the exact
// way (each line read, expanded by ExpandMacros and written on its own) and
// against the plain model, on the same file and values. Input: the number
// of values (first byte, modulo one more than the macros); where the file lies against the end of
// the read buffer (second byte: with its high bit set, filler lines go in
// front so that the input begins 1 to 382 bytes before that end); then the
// values, each ended by a NUL; then the command file. The filler is made so
// that such an input costs little more than a short one: the target tries
// thousands of inputs a second either way.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "FuzzSupport.h"
#include "Reference.h"
#include "TestText.h"
#include "actions/CommandRelay.h"
#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"
#include "platform/Output.h"
#include "platform/TextFile.h"

namespace {

TextFile ExactFile;

// The filler's lines, line end left out: long, so that a file that fills the
// read buffer has few of them, and short of the 255 that a line is cut at.
constexpr std::size_t FillerLength = 200;
// Behind one long line, which the readers skip for the most part, this many
// bytes of usual lines lead up to the input, so that the relay meets the
// end of the read buffer in the middle of its usual work.
constexpr std::size_t UsualLinesInFront = 4096;

// The command file relayed line by line through ReadTextLine, ExpandMacros
// and WriteLine.
void RelayTheExactWay()
{
    if (OpenTextFile(ExactFile, FileKind::CommandFile, BasePath(), ".CMD") != 0)
        return;
    Text255 line;
    while (!TextFileAtEnd(ExactFile)) {
        ReadTextLine(ExactFile, line);
        ExpandMacros(line, ValuesOfArguments());
        WriteLine(line);
    }
    FlushOutput();
    CloseTextFile(ExactFile);
}

// Runs what, and gives its output; false in ended when it ended the run.
std::string Caught(void (*what)(), bool &ended)
{
    FuzzOutput.clear();
    ended = false;
    if (setjmp(FuzzExit) == 0)
        what();
    else
        ended = true;
    CloseWhatTheRunOpened();
    return FuzzOutput;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::size_t valueCount = data[0] % (MacroCount + 1);
    std::uint8_t placement = data[1];
    std::size_t at = 2;
    std::vector<std::string> pieces;
    while (pieces.size() < valueCount && at < size) {
        std::string piece;
        while (at < size && data[at] != 0)
            piece += static_cast<char>(data[at++]);
        ++at;
        pieces.push_back(piece);
    }
    // The filler: one long line, which the readers skip but for its first
    // 255 bytes, then lines alike of the sweep's usual kind, then one of f's
    // that ends where the input is to begin.
    static const std::string Filler = [] {
        std::string line = "SP &1 < &2,filler line with its macros ";
        return line + std::string(FillerLength - line.size(), '.') + "\r\n";
    }();
    std::string file;
    std::size_t fillerLines = 0;
    if (placement & 0x80) {
        std::size_t begin = TextBufferSize - 1 - (placement & 0x7F) * 3u;
        file = std::string(begin - UsualLinesInFront - 2, 'x') + "\r\n";
        while (file.size() + Filler.size() + 2 < begin) {
            file += Filler;
            ++fillerLines;
        }
        file += std::string(begin - file.size() - 2, 'f') + "\r\n";
    }
    if (at < size)
        file.append(reinterpret_cast<const char *>(data + at), size - at);

    static std::string ownPath = FuzzFolder() + "F";
    std::vector<std::string> elements = {"CALL-1", "2", "3", "4"};
    elements.insert(elements.end(), pieces.begin(), pieces.end());
    std::vector<char *> argv = {ownPath.data()};
    for (std::string &element : elements)
        argv.push_back(element.data());
    argv.push_back(nullptr);
    TakeArguments(static_cast<int>(argv.size()) - 1, argv.data());
    std::vector<std::string> values;
    for (int k = FirstMacroArgument; k < FirstMacroArgument + MacroCount; ++k)
        values.push_back(S(Argument(k)));
    PutFile("F.CMD", reinterpret_cast<const std::uint8_t *>(file.data()), file.size());

    bool relayEnded = false;
    std::string relayed = Caught([] { RelayCommands(ValuesOfArguments()); FlushOutput(); }, relayEnded);
    bool exactEnded = false;
    std::string exact = Caught(RelayTheExactWay, exactEnded);
    FUZZ_CHECK(!relayEnded && !exactEnded);
    FUZZ_CHECK(relayed == exact);

    // The model's expansion is a function of the line and the values alone,
    // so the filler's lines, all alike, are expanded once; behind them the
    // model reads the rest as a file of its own.
    std::string model;
    std::size_t rest = 0;
    if (placement & 0x80) {
        model = std::string(255, 'x') + "\r\n";
        std::string fillerLine = reference::ExpandMacros(Filler.substr(0, FillerLength), values) + LineEnd;
        for (std::size_t n = 0; n < fillerLines; ++n)
            model += fillerLine;
        rest = file.find('\n') + 1 + fillerLines * Filler.size();
    }
    reference::TextFile text{file.substr(rest)};
    while (!text.AtEnd())
        model += reference::ExpandMacros(text.ReadLine(), values) + LineEnd;
    FUZZ_CHECK(relayed == model);
    return 0;
}
