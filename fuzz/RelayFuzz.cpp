// Fuzz target: the command relay, which takes a line in place from the read
// buffer and expands it in one sweep where it can, held against the exact
// way (each line read, expanded by ExpandMacros and written on its own) and
// against the plain model, on the same file and values. Input: the number
// of values (first byte, modulo 6); where the file lies against the end of
// the read buffer (second byte: with its high bit set, filler lines go in
// front so that the input begins 1 to 382 bytes before that end); then the
// values, each ended by a NUL; then the command file.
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

// The command file relayed line by line through ReadTextLine, ExpandMacros
// and WriteLine.
void RelayTheExactWay()
{
    if (OpenTextFile(ExactFile, FileKind::CommandFile, BasePath(), ".CMD") != 0)
        return;
    Text255 line;
    while (!TextFileAtEnd(ExactFile)) {
        ReadTextLine(ExactFile, line);
        ExpandMacros(line);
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
    std::size_t valueCount = data[0] % 6;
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
    std::string file;
    if (placement & 0x80) {
        std::size_t begin = TextBufferSize - 1 - (placement & 0x7F) * 3u;
        while (file.size() + 64 < begin)
            file += "SP &1 < &2,filler line of sixty-two bytes in all.........\r\n";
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
    for (int k = 5; k <= 9; ++k)
        values.push_back(S(Argument(k)));
    PutFile("F.CMD", reinterpret_cast<const std::uint8_t *>(file.data()), file.size());

    bool relayEnded = false;
    std::string relayed = Caught([] { RelayCommands(); FlushOutput(); }, relayEnded);
    bool exactEnded = false;
    std::string exact = Caught(RelayTheExactWay, exactEnded);
    FUZZ_CHECK(!relayEnded && !exactEnded);
    FUZZ_CHECK(relayed == exact);

    reference::TextFile text{file};
    std::string model;
    while (!text.AtEnd())
        model += reference::ExpandMacros(text.ReadLine(), values) + "\r\n";
    FUZZ_CHECK(relayed == model);
    return 0;
}
