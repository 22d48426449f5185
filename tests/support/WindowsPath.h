// For the tests under wine: a path of the build, a POSIX path, as Windows
// programs see it (drive Z: is "/").
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

inline std::string WindowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}
