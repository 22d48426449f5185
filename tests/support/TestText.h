// Conversions between Text255 and std::string for the unit tests.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "text/Text255.h"

inline Text255 T(std::string_view s)
{
    return TextOfBytes(s.data(), s.size());
}

inline std::string S(const Text255 &t)
{
    return std::string(reinterpret_cast<const char *>(t.Chars), t.Length);
}
