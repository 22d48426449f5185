// The base path: the own path without the extension of its file name, found
// from the end of the path back to its last folder; a dot at the start of
// the file name or in a folder is no extension.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Table.h"
#include "platform/Arguments.h"

namespace {

struct Case : table::Row {
    std::string Own;
    std::string Base;
};

std::string S(NamePart part)
{
    return std::string(reinterpret_cast<const char *>(part.Chars), part.Length);
}

using BasePathTest = table::Of<::testing::Test, Case>;

TEST_P(BasePathTest, DropsOnlyTheExtensionOfTheFileName)
{
    const Case &c = GetParam();
    KeepOwnPath("/earlier/path/OLD.EXE", 21);  // a path kept before, which must not remain
    KeepOwnPath(c.Own.data(), c.Own.size());
    EXPECT_EQ(S(OwnPath()), c.Own);
    EXPECT_EQ(S(BasePath()), c.Base);
    EXPECT_NE(BasePath().Chars, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    FileName, BasePathTest,
    ::testing::Values(Case{{"unknown"}, "", ""},
                      Case{{"no_extension"}, "/bbs/pg/info", "/bbs/pg/info"},
                      Case{{"extension"}, "/bbs/pg/INFO.EXE", "/bbs/pg/INFO"},
                      Case{{"last_dot_of_two"}, "/bbs/pg/info.d.exe", "/bbs/pg/info.d"},
                      Case{{"trailing_dot"}, "./info.", "./info"},
                      Case{{"leading_dot"}, "./.hidden", "./.hidden"},
                      Case{{"leading_dot_and_extension"}, "./.hidden.exe", "./.hidden"},
                      Case{{"two_leading_dots"}, "..x", "."},
                      Case{{"dot_alone"}, "/bbs/.", "/bbs/."},
                      Case{{"dot_in_a_folder"}, "/bbs/pg.d/info", "/bbs/pg.d/info"},
                      Case{{"dot_in_a_folder_and_extension"}, "pg.d/info.x", "pg.d/info"},
                      Case{{"name_alone"}, "INFO.EXE", "INFO"},
                      Case{{"folder_alone"}, "/bbs/pg.d/", "/bbs/pg.d/"},
                      Case{{"longest_path_4095"}, std::string(4091, 'p') + ".EXE", std::string(4091, 'p')}),
    table::RowName{});

}  // namespace
