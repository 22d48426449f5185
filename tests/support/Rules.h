// The bytes and limits of the program's documented rules, for the tests to
// build their inputs and expected outputs from, so that a rule that changes
// is changed here once. A limit is the program's own constant where its
// public header has one: a test that steps around the limit moves with it,
// and the rows that pin the limit keep it as a literal (Messages.h's
// TooManyLine, the rows named after the cut's figures, those of the words
// kept).
// The bytes the program writes are the tests' own, since the program writes
// them byte by byte in its fast paths, not from one constant; OutputTest
// pins the line end's, RelayTest's "commas" row a comma's.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "actions/ExpandMacros.h"
#include "config/Settings.h"
#include "platform/Arguments.h"
#include "text/Text255.h"

// What the program writes: behind every line it sends (CR LF), and for a
// comma of a line it fills (LF CR).
inline const std::string LineEnd = "\r\n";
inline const std::string CommaBreak = "\n\r";

// What a DOS text file that a test writes holds: CR LF behind each line
// (the reader takes a CR alone as a line end too), Ctrl-Z in front of bytes
// that the reader never sees. The tests' own, not the program's
// EndOfTextByte: the byte is the files' format, and a program that took
// another must fail the rows that put one in a file.
inline const std::string FileLineEnd = "\r\n";
inline const std::string FileEndOfText = "\x1a";

// A text's cut: a line, a word or a filled line keeps this many bytes.
inline constexpr int TextCut = TextCapacity;

// The argument whose words are the value of "&1"; "&2" on take the ones
// behind it. The program's own is private to its expansion.
inline constexpr int FirstMacroArgument = 5;

// The macro tokens "&1" to "&N" for the program's MacroCount, and their
// digits, for the models and the random tests' alphabets.
inline std::string MacroToken(int k)
{
    return "&" + std::to_string(k);
}

inline std::string MacroDigits()
{
    std::string digits;
    for (int k = 1; k <= MacroCount; ++k)
        digits += static_cast<char>('0' + k);
    return digits;
}
