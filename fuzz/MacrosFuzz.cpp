// Fuzz target: the split of the command line into arguments and
// ExpandMacros, held against plain models. Input: NUL-separated pieces; the
// last is the text to expand, the others are argv elements behind four
// fixed ones, so that their words become the values of "&1" on.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>

#include "FuzzSupport.h"
#include "Reference.h"
#include "TestText.h"
#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    std::string text = reference::Cut255(pieces.back());
    pieces.pop_back();
    if (pieces.size() > 12)
        pieces.resize(12);

    std::vector<std::string> elements = {"CALL-1", "2", "3", "4"};
    elements.insert(elements.end(), pieces.begin(), pieces.end());
    std::vector<char *> argv = {const_cast<char *>("/fuzz/F")};
    for (std::string &element : elements)
        argv.push_back(element.data());
    argv.push_back(nullptr);
    TakeArguments(static_cast<int>(argv.size()) - 1, argv.data());

    std::vector<std::string> words = reference::SplitArguments(elements);
    for (int k = 1; k <= KeptArguments; ++k)
        FUZZ_CHECK(S(Argument(k)) == (k <= static_cast<int>(words.size()) ? words[k - 1] : ""));
    FUZZ_CHECK(ArgumentCount() >= static_cast<int>(words.size()));

    std::vector<std::string> values(words.begin() + std::min<std::size_t>(FirstMacroArgument - 1, words.size()),
                                    words.end());
    std::string expected = reference::ExpandMacros(text, values);

    Text255 line = TextOfBytes(text.data(), text.size());
    ExpandMacros(line, ValuesOfArguments());
    FUZZ_CHECK(S(line) == expected);

    // The one sweep, where it stands for the passes, on the text alone and
    // on the text as a line of the command file (without a CR of its own).
    MacroValues macroValues = ValuesOfArguments();
    static unsigned char swept[TextCapacity];
    int done = ExpandInOneSweep(reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()),
                                macroValues, swept);
    if (done >= 0)
        FUZZ_CHECK(std::string(reinterpret_cast<const char *>(swept), static_cast<std::size_t>(done)) == expected);
    if (text.find('\r') == std::string::npos) {
        static unsigned char input[TextCapacity + 2 + 32];
        static unsigned char output[SweptLineRoom];
        std::copy(text.begin(), text.end(), input);
        input[text.size()] = '\r';
        input[text.size() + 1] = '\n';
        std::size_t written = 0;
        std::size_t taken = ExpandLinesInOneSweep(input, input + text.size() + 1, macroValues, output,
                                                  sizeof output, written);
        FUZZ_CHECK(taken == 0 || taken == text.size() + 2);
        if (taken != 0)
            FUZZ_CHECK(std::string(reinterpret_cast<const char *>(output), written) == expected + LineEnd);
    }
    // The same line many times over, so that the sweep takes it at many
    // places of a block: whole lines, each what the passes give.
    if (text.find('\r') == std::string::npos && (text.empty() || text[0] != '\n')) {
        static unsigned char input[1024 + TextCapacity + 2 + 64];
        static unsigned char output[64 * 1024];
        std::string once = text + "\r\n";
        std::size_t filled = 0;
        while (filled < 1024) {
            std::copy(once.begin(), once.end(), input + filled);
            filled += once.size();
        }
        std::size_t written = 0;
        std::size_t taken =
            ExpandLinesInOneSweep(input, input + filled - 1, macroValues, output, sizeof output, written);
        FUZZ_CHECK(taken % once.size() == 0);
        std::string relayed;
        for (std::size_t n = 0; n < taken / once.size(); ++n)
            relayed += expected + LineEnd;
        FUZZ_CHECK(std::string(reinterpret_cast<const char *>(output), written) == relayed);
    }
    return 0;
}
