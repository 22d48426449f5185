// Plain std::string models of the word and number utilities, the DOS line
// rules, the argument split and the macro expansion, written straight from
// their rules, for the fuzz targets and the unit tests to hold the program's
// own versions against.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Rules.h"

namespace reference {

inline std::string Cut255(const std::string &text)
{
    return text.substr(0, TextCut);
}

inline std::string UpperCase(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

inline std::string LeftPart(const std::string &text, unsigned count)
{
    return text.substr(0, count);
}

// 1-based position of word n counted from position start; 0 when none.
inline unsigned NthWordPos(const std::string &text, unsigned start, unsigned n)
{
    if (text.empty() || n == 0 || start > text.size())
        return 0;
    if (start == 0)
        start = 1;
    bool inside = false;
    unsigned counter = 0;
    for (unsigned p = start; p <= text.size(); ++p) {
        bool space = text[p - 1] == ' ';
        if (!inside && !space) {
            inside = true;
            if (++counter == n)
                return p;
        } else if (inside && space) {
            inside = false;
        }
    }
    return 0;
}

inline unsigned WordPos(const std::string &text, unsigned n)
{
    return NthWordPos(text, 1, n);
}

inline unsigned WordCount(const std::string &text)
{
    unsigned count = 0;
    bool inside = false;
    for (char c : text) {
        if (!inside && c != ' ')
            ++count;
        inside = c != ' ';
    }
    return count;
}

inline std::string ExtractWords(const std::string &text, unsigned first, unsigned count)
{
    if (text.empty())
        return "";
    unsigned b = WordPos(text, first);
    if (b == 0 || count == 0)
        return "";
    unsigned n = NthWordPos(text, b, count + 1);
    unsigned e = static_cast<unsigned>(text.size());
    if (n != 0) {
        e = n - 1;
        while (text[e - 1] == ' ')
            --e;
    }
    return text.substr(b - 1, e - b + 1);
}

inline std::int16_t TextToInt(const std::string &text)
{
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ')
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    bool hex = p < text.size() && text[p] == '$';
    if (hex)
        ++p;
    if (p == text.size())
        return 0;
    std::string digits = text.substr(p);
    for (char c : digits) {
        bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
        if (!ok)
            return 0;
    }
    std::size_t significant = digits.find_first_not_of('0');
    digits = significant == std::string::npos ? "0" : digits.substr(significant);
    if (digits.size() > (hex ? 8u : 10u))
        return 0;
    std::uint64_t value = std::stoull(digits, nullptr, hex ? 16 : 10);
    if (!hex && value > (negative ? 2147483648ull : 2147483647ull))
        return 0;
    std::uint32_t pattern = static_cast<std::uint32_t>(value);
    if (negative)
        pattern = 0u - pattern;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern & 0xFFFF));
}

inline bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A DOS text file read line by line.
struct TextFile {
    std::string Bytes;
    std::size_t At = 0;

    bool AtEnd() const { return At >= Bytes.size() || Bytes[At] == FileEndOfText[0]; }

    std::string ReadLine()
    {
        std::string line;
        while (At < Bytes.size()) {
            char c = Bytes[At];
            if (c == FileEndOfText[0])
                return line;
            ++At;
            if (c == '\r') {
                if (At < Bytes.size() && Bytes[At] == '\n')
                    ++At;
                return line;
            }
            if (line.size() < static_cast<std::size_t>(TextCut))
                line += c;
        }
        return line;
    }
};

// The words of the command line: argv[1..] split at every byte of 32 or
// less, each cut at 255; only the first KeptArguments are kept.
inline std::vector<std::string> SplitArguments(const std::vector<std::string> &elements)
{
    std::vector<std::string> words;
    for (const std::string &element : elements) {
        std::string word;
        for (char c : element + " ") {
            if (static_cast<unsigned char>(c) <= ' ') {
                if (!word.empty() && words.size() < static_cast<std::size_t>(KeptArguments))
                    words.push_back(Cut255(word));
                word.clear();
            } else {
                word += c;
            }
        }
    }
    return words;
}

// The passes of the macro expansion as plainly as they can be written:
// "," then "&1" to "&5" for the program's MacroCount (values, arguments 5
// on, missing ones empty),
// each searching from the start after every replacement (from behind the
// value when the value holds the token), the text cut at 255 after every
// insertion.
inline std::string ExpandMacros(std::string text, const std::vector<std::string> &values)
{
    std::vector<std::pair<std::string, std::string>> passes = {{",", CommaBreak}};
    for (int k = 0; k < MacroCount; ++k)
        passes.push_back({MacroToken(k + 1), k < static_cast<int>(values.size()) ? values[k] : ""});
    for (const auto &[token, value] : passes) {
        bool ownToken = value.find(token) != std::string::npos;
        std::size_t from = 0;
        for (;;) {
            std::size_t at = text.find(token, ownToken ? from : 0);
            if (at == std::string::npos)
                break;
            text.replace(at, token.size(), value);
            text = Cut255(text);
            from = at + value.size();
            if (ownToken && from > text.size())
                break;
        }
    }
    return text;
}

// What the relay writes for a command file and a caller (the words of its
// command line; from the fifth on the values of &1 on): each line of the
// file, by the line rules, through the macro passes, with CR LF.
inline std::string Relayed(const std::string &file, const std::vector<std::string> &caller)
{
    std::vector<std::string> values(caller.begin() + (FirstMacroArgument - 1), caller.end());
    TextFile text{file};
    std::string output;
    while (!text.AtEnd())
        output += ExpandMacros(text.ReadLine(), values) + LineEnd;
    return output;
}

}  // namespace reference
