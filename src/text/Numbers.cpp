// Decimal output of integers, and the one number syntax of the files and
// arguments.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/Numbers.h"

namespace {

// Turns integers into decimal text and parses text into 32-bit integers. The parsing is done in
// BytesToInt32; TextToInt32 hands it the bytes of a text, and TextToInt cuts that result to 16
// bits. Input that does not parse gives 0, so a caller cannot tell it from a written zero.
int HexDigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int16_t Low16Bits(uint32_t pattern)
{
    return static_cast<int16_t>(static_cast<uint16_t>(pattern & 0xFFFFu));
}

}  // namespace

Text255 IntToText(int32_t value)
{
    unsigned char digits[10];
    int count = 0;
    // Negated as unsigned, because -2147483648 has no positive int32_t; its magnitude 2147483648
    // just fills the ten digits.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value)
                                        : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<unsigned char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    Text255 text;
    if (value < 0)
        TextAppendChar(text, '-');
    while (count > 0)
        TextAppendChar(text, digits[--count]);
    return text;
}

int32_t TextToInt32(const Text255 &source)
{
    return BytesToInt32(source.Chars, source.Length);
}

int32_t BytesToInt32(const unsigned char *chars, size_t count)
{
    // The usual number of the files: one digit.
    if (count == 1 && chars[0] >= '0' && chars[0] <= '9')
        return chars[0] - '0';
    int32_t value = 0;
    return ReadNumber(chars, count, value) == NumberReading::InRange ? value : 0;
}

NumberReading ReadNumber(const unsigned char *chars, size_t count, int32_t &value)
{
    size_t p = 0;
    size_t length = count;
    while (p < length && chars[p] == ' ')
        ++p;
    bool negative = false;
    if (p < length && (chars[p] == '+' || chars[p] == '-')) {
        negative = chars[p] == '-';
        ++p;
    }
    bool hex = p < length && chars[p] == '$';
    if (hex)
        ++p;
    if (p == length)
        return NumberReading::NotANumber;

    // Past 2^32 a number is out of range in either form, but the digits
    // behind still decide whether it is a number at all.
    uint64_t magnitude = 0;
    bool tooLarge = false;
    for (; p < length; ++p) {
        int digit = hex ? HexDigitValue(chars[p]) : (chars[p] >= '0' && chars[p] <= '9' ? chars[p] - '0' : -1);
        if (digit < 0)
            return NumberReading::NotANumber;
        if (!tooLarge)
            magnitude = magnitude * (hex ? 16u : 10u) + static_cast<unsigned>(digit);
        tooLarge = tooLarge || magnitude > 0xFFFFFFFFu;
    }
    if (tooLarge || (!hex && magnitude > (negative ? 2147483648u : 2147483647u)))
        return NumberReading::OutOfRange;

    uint32_t pattern = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - pattern : pattern);
    return NumberReading::InRange;
}

int16_t TextToInt(const Text255 &source)
{
    // Wraps instead of rejecting: 65535 gives -1 and 65536 gives 0.
    return Low16Bits(static_cast<uint32_t>(TextToInt32(source)));
}
