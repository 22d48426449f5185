// Fuzz target: the word and number utilities, each held against its plain
// model, and IntToText read back by TextToInt. Input: start, word number,
// first word, count, a 32-bit value, then the text (cut at 255).
// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstring>

#include "FuzzSupport.h"
#include "Reference.h"
#include "TestText.h"
#include "text/Numbers.h"
#include "text/Words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::uint8_t start = data[0];
    std::uint8_t n = data[1];
    std::uint8_t first = data[2];
    std::uint8_t count = data[3];
    std::int32_t value = 0;
    std::memcpy(&value, data + 4, sizeof value);
    std::string text(reinterpret_cast<const char *>(data + 8), std::min<std::size_t>(size - 8, 255));
    Text255 t = TextOfBytes(text.data(), text.size());

    FUZZ_CHECK(S(LeftPart(t, count)) == reference::LeftPart(text, count));
    FUZZ_CHECK(S(UpperCase(t)) == reference::UpperCase(text));
    FUZZ_CHECK(NthWordPos(t, start, n) == static_cast<int>(reference::NthWordPos(text, start, n)));
    FUZZ_CHECK(WordPos(t, n) == static_cast<int>(reference::WordPos(text, n)));
    FUZZ_CHECK(WordCount(t) == static_cast<int>(reference::WordCount(text)));
    FUZZ_CHECK(WordCount(t) <= 128);
    FUZZ_CHECK(S(ExtractWords(t, first, count)) == reference::ExtractWords(text, first, count));
    FUZZ_CHECK(TextToInt(t) == reference::TextToInt(text));

    Text255 digits = IntToText(value);
    FUZZ_CHECK(S(digits) == std::to_string(value));
    FUZZ_CHECK(digits.Length <= 11);
    // The decimal text of any 32-bit value reads back as its low 16 bits.
    FUZZ_CHECK(TextToInt(digits) == static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    std::int16_t small = static_cast<std::int16_t>(value);
    FUZZ_CHECK(TextToInt(IntToText(small)) == small);
    return 0;
}
