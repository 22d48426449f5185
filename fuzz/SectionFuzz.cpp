// Fuzz target: the section display on arbitrary text files and section
// numbers, held against a plain model of the rules; the display must end on
// every input. Input: the section number, the size of each read (0: whole
// reads, else at most that many bytes a read, so that the reader's buffer
// ends anywhere in a line), then the file.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "FuzzSupport.h"
#include "Reference.h"
#include "actions/UserSection.h"
#include "platform/Arguments.h"
#include "platform/Output.h"

namespace {

bool Selects(const std::string &header, const std::string &digits)
{
    unsigned words = reference::WordCount(header);
    for (unsigned w = 2; w <= words; ++w) {
        std::string selector = reference::ExtractWords(header, w, 1);
        if (w == 2 && selector == "@@")
            return true;
        if (reference::StartsWith(digits, selector))
            return true;
    }
    return false;
}

std::string Show(const std::string &bytes, unsigned number)
{
    reference::TextFile file{bytes};
    std::string digits = std::to_string(number);
    std::string output;
    while (!file.AtEnd()) {
        std::string line = file.ReadLine();
        if (!reference::StartsWith(line, "@@") || !Selects(line, digits))
            continue;
        do {
            line = file.ReadLine();
            if (reference::StartsWith(line, "@@"))
                break;
            output += line + LineEnd;
        } while (!file.AtEnd());
        break;
    }
    return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    StartAsFuzzProgram();
    if (size < 2)
        return 0;
    std::uint8_t number = data[0];
    PutFile("F.TXT", data + 2, size - 2);
    FuzzOutput.clear();

    bool ended = false;
    FuzzReadLimit = data[1];
    if (setjmp(FuzzExit) == 0) {
        ShowUserSection(number);
        FlushOutput();
    } else {
        ended = true;
    }
    FuzzReadLimit = 0;
    CloseWhatTheRunOpened();
    FUZZ_CHECK(!ended);
    FUZZ_CHECK(FuzzOutput == Show(std::string(reinterpret_cast<const char *>(data + 2), size - 2), number));
    return 0;
}
