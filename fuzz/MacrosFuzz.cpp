// Fuzz target: the split of the command line into arguments and
// ExpandMacros, held against plain models. Input: NUL-separated pieces; the
// last is the text to expand, the others are argv elements behind four
// fixed ones, so that their words become the values of "&1" to "&5".
// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>

#include "FuzzSupport.h"
#include "Reference.h"
#include "actions/ExpandMacros.h"
#include "platform/Arguments.h"

namespace {

std::string Str(const Text255 &text)
{
    return std::string(reinterpret_cast<const char *>(text.Chars), text.Length);
}

// One pass of the expansion, as the rules say it step by step.
void ReplacePass(std::string &text, const std::string &token, const std::string &value)
{
    bool valueHoldsToken = value.find(token) != std::string::npos;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(token, valueHoldsToken ? from : 0);
        if (at == std::string::npos)
            return;
        text.erase(at, token.size());
        text.insert(at, value);
        text = reference::Cut255(text);
        if (valueHoldsToken) {
            if (at + value.size() > text.size())
                return;
            from = at + value.size();
        }
    }
}

}  // namespace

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
    for (int k = 1; k <= 9; ++k)
        FUZZ_CHECK(Str(Argument(k)) == (k <= static_cast<int>(words.size()) ? words[k - 1] : ""));
    FUZZ_CHECK(ArgumentCount() >= static_cast<int>(words.size()));

    std::string expected = text;
    ReplacePass(expected, ",", "\n\r");
    for (int k = 1; k <= 5; ++k)
        ReplacePass(expected, "&" + std::to_string(k), 4 + k <= static_cast<int>(words.size()) ? words[3 + k] : "");

    Text255 line = TextOfBytes(text.data(), text.size());
    ExpandMacros(line);
    FUZZ_CHECK(Str(line) == expected);
    return 0;
}
