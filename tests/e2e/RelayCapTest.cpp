// The relay's lines as they grow to the cap of 255 characters: each shape of
// line, at every length around the cap, for callers whose values are empty,
// short, long, as long as a text can be, or hold a token, against the plain
// model of the line rules and the macro passes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Reference.h"
#include "RunCase.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class RelayCapTest : public ProgramTest {};

TEST_F(RelayCapTest, EveryShapeAtEveryLengthAroundTheCap)
{
    auto x = [](std::size_t n) { return std::string(n, 'x'); };
    // Each shape has plain bytes where its length grows.
    const std::vector<std::function<std::string(std::size_t)>> shapes = {
        [&](std::size_t n) { return "&1" + x(n) + ","; },       // a value first, then plain bytes past the cap
        [&](std::size_t n) { return x(n) + "&1&x"; },           // an ampersand of no token at the cap
        [&](std::size_t n) { return x(n) + ",,,&1"; },
        [&](std::size_t n) { return x(n) + ",&2&1"; },
        [&](std::size_t n) { return "&1&1" + x(n) + "&z,"; },
        [&](std::size_t n) { return x(n) + "&"; },
        [&](std::size_t n) { return x(n) + ",,,,,,,,"; },       // the commas' line ends past the cap
        [&](std::size_t n) { return "," + x(n) + "&2,"; },
    };
    std::string file;
    for (std::size_t n = 0; n <= 260; n += (n >= 150 && n < 256) ? 1 : 10)
        for (const auto &shape : shapes)
            file += shape(n) + "\r\n";
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", file);
    for (const std::vector<std::string> &values : std::vector<std::vector<std::string>>{
             {},
             {"V", "W"},
             {x(16), "ab"},
             {x(100), x(37)},
             {x(200), "&1"},
             {x(255), "a&2b"},
         }) {
        SCOPED_TRACE(values.empty() ? 0 : values[0].size());
        std::vector<std::string> caller = {"I7ABC-1", "5", "0", "12"};
        caller.insert(caller.end(), values.begin(), values.end());
        reference::TextFile text{file};
        std::string relayed;
        while (!text.AtEnd())
            relayed += reference::ExpandMacros(text.ReadLine(), values) + "\r\n";
        EXPECT_RUN(Run(caller), relayed, 3);
    }
}

}  // namespace
