// The six replacement passes: "," then "&1" to "&5", each on what the
// previous one left, so that a comma inside a caller's value stays a comma.
#include "actions/ExpandMacros.h"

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

}  // namespace

void ExpandMacros(Text255 &text)
{
    ReplaceToken(text, TextOf(","), TextOf("\n\r"));
    Text255 token = TextOf("&1");
    for (int k = 0; k < MacroCount; ++k) {
        token.Chars[1] = static_cast<unsigned char>('1' + k);
        ReplaceToken(text, token, Argument(FirstMacroArgument + k));
    }
}
