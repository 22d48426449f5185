// The six replacement passes: "," then "&1" to "&5", each on what the
// previous one left, so that a comma inside a caller's value stays a comma.
#include "actions/ExpandMacros.h"

#include <cstring>

#include "platform/Arguments.h"

namespace {

constexpr int FirstMacroArgument = 5;
constexpr int MacroCount = 5;

// Replaces every occurrence of token, searching the whole text again after
// each replacement, so that an occurrence formed by an inserted value and
// its neighbours is replaced too. The text in front of the last replacement
// held no occurrence before it, so the search can resume just in front of
// the inserted value (where the character before it may begin a token)
// with the same result. When the value holds the token itself, the search
// resumes behind the inserted value instead, and stops once the 255 cut has
// reached into it.
void ReplaceToken(Text255 &text, const Text255 &token, const Text255 &value)
{
    bool valueHoldsToken = TextSearch(token, value) != 0;
    int from = 1;
    for (;;) {
        int at = TextSearchFrom(token, text, from);
        if (at == 0)
            return;
        TextDelete(text, at, token.Length);
        TextInsert(text, at, value);
        if (valueHoldsToken) {
            from = at + value.Length;
            if (from - 1 > text.Length)
                return;
        } else {
            from = at - (token.Length - 1);
        }
    }
}

// The comma pass in one sweep. Its value, line feed and carriage return,
// holds no comma and forms none with its neighbours, and each replacement
// only lengthens the text behind it, so cutting the text at 255 once at the
// end leaves what cutting it after every replacement leaves.
void ReplaceCommas(Text255 &text, const unsigned char *firstComma)
{
    unsigned char out[TextCapacity];
    int length = 0;
    const unsigned char *from = text.Chars;
    const unsigned char *end = text.Chars + text.Length;
    const unsigned char *comma = firstComma;
    while (length < TextCapacity) {
        int plain = static_cast<int>((comma != nullptr ? comma : end) - from);
        if (plain > TextCapacity - length)
            plain = TextCapacity - length;
        std::memcpy(out + length, from, static_cast<std::size_t>(plain));
        length += plain;
        if (comma == nullptr || length == TextCapacity)
            break;
        out[length++] = '\n';
        if (length < TextCapacity)
            out[length++] = '\r';
        from = comma + 1;
        comma = static_cast<const unsigned char *>(
            std::memchr(from, ',', static_cast<std::size_t>(end - from)));
    }
    std::memcpy(text.Chars, out, static_cast<std::size_t>(length));
    text.Length = static_cast<std::uint8_t>(length);
}

// What the passes will meet in a text: its commas, its tokens of each
// macro, and whether it holds "&&".
struct Survey {
    int Commas = 0;
    int Ampersands = 0;
    int Tokens[MacroCount] = {};
    bool DoubleAmpersand = false;
};

Survey SurveyText(const Text255 &text)
{
    Survey survey;
    const unsigned char *chars = text.Chars;
    int length = text.Length;
    for (int i = 0; i < length; ++i) {
        unsigned char c = chars[i];
        if (c == ',') {
            ++survey.Commas;
        } else if (c == '&') {
            ++survey.Ampersands;
            unsigned char next = i + 1 < length ? chars[i + 1] : 0;
            if (next == '&')
                survey.DoubleAmpersand = true;
            else if (next >= '1' && next < '1' + MacroCount)
                ++survey.Tokens[next - '1'];
        }
    }
    return survey;
}

// Whether the six passes can be done in one sweep: when the text holds no
// "&&" and no value that goes in holds a "&", no replacement can form a
// token that was not there from the start, and a comma inside a value is
// never met; when no pass makes the text longer than 255, nothing is ever
// cut. Every comma and every token is then replaced, whatever the order.
bool OneSweepSuffices(const Text255 &text, const Survey &survey)
{
    if (survey.DoubleAmpersand)
        return false;
    int length = text.Length + survey.Commas;
    if (length > TextCapacity)
        return false;
    for (int k = 0; k < MacroCount; ++k) {
        if (survey.Tokens[k] == 0)
            continue;
        const Text255 &value = Argument(FirstMacroArgument + k);
        if (std::memchr(value.Chars, '&', value.Length) != nullptr)
            return false;
        length += survey.Tokens[k] * (value.Length - 2);
        if (length > TextCapacity)
            return false;
    }
    return true;
}

void ReplaceInOneSweep(Text255 &text)
{
    unsigned char out[TextCapacity];
    int done = 0;
    const unsigned char *chars = text.Chars;
    int length = text.Length;
    for (int i = 0; i < length; ++i) {
        unsigned char c = chars[i];
        if (c == ',') {
            out[done++] = '\n';
            out[done++] = '\r';
        } else if (c == '&' && i + 1 < length && chars[i + 1] >= '1' && chars[i + 1] < '1' + MacroCount) {
            const Text255 &value = Argument(FirstMacroArgument + (chars[++i] - '1'));
            std::memcpy(out + done, value.Chars, value.Length);
            done += value.Length;
        } else {
            out[done++] = c;
        }
    }
    std::memcpy(text.Chars, out, static_cast<std::size_t>(done));
    text.Length = static_cast<std::uint8_t>(done);
}

const unsigned char *FindChar(const Text255 &text, unsigned char c)
{
    return static_cast<const unsigned char *>(std::memchr(text.Chars, c, text.Length));
}

}  // namespace

void ExpandMacros(Text255 &text)
{
    Survey survey = SurveyText(text);
    if (survey.Commas == 0 && survey.Ampersands == 0)
        return;  // no pass has anything to do
    if (OneSweepSuffices(text, survey)) {
        ReplaceInOneSweep(text);
        return;
    }
    if (survey.Commas != 0)
        ReplaceCommas(text, FindChar(text, ','));
    if (FindChar(text, '&') == nullptr)
        return;
    Text255 token = TextOf("&1");
    for (int k = 0; k < MacroCount; ++k) {
        token.Chars[1] = static_cast<unsigned char>('1' + k);
        ReplaceToken(text, token, Argument(FirstMacroArgument + k));
    }
}
