// Which names the program takes for a batch file, as Windows resolves them:
// real Windows drops a name's trailing spaces and dots and then runs a .bat
// or .cmd through the command interpreter, while wine refuses such a name by
// itself, so only the routine on its own shows what the program decides.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Table.h"

#include "platform/win32/StartCall.h"

namespace {

struct BatchNameCase : table::Row {
    std::string Path;
    bool Batch;
};

const std::vector<BatchNameCase> BatchNameCases = {
    {"bat", "sub.bat", true},
    {"cmd_in_a_folder", "C:\\BBS\\PG\\sub.cmd", true},
    {"BAT_in_capitals", "SUB.BAT", true},
    {"Cmd_in_mixed_case", "C:/BBS/sub.Cmd", true},
    {"name_alone_as_extension", ".bat", true},
    // Windows drops trailing spaces and dots: these name sub.bat itself.
    {"trailing_space", "sub.bat ", true},
    {"trailing_dot", "sub.bat.", true},
    {"trailing_spaces_and_dot", "SUB.BAT  .", true},
    {"trailing_dots_and_spaces_mixed", "C:\\BBS\\sub.cmd. . ", true},
    // The default data stream is the file itself.
    {"default_stream", "sub.bat::$DATA", true},
    {"default_stream_in_lower_case", "sub.cmd::$data", true},
    {"default_stream_then_a_space", "sub.bat::$DATA ", true},
    // Other names stay what they are.
    {"longer_extension", "sub.bats", false},
    {"exe_with_trailing_space", "sub.exe ", false},
    {"exe_with_trailing_dot", "sub.exe.", false},
    {"bat_then_exe", "sub.bat.exe", false},
    {"bat_then_space_and_exe", "sub.bat .exe", false},
    {"folder_named_bat", "C:\\x.bat\\sub", false},
    {"no_extension", "sub", false},
    {"extension_without_dot", "subbat", false},
    {"dots_and_spaces_alone", " . .", false},
    {"empty", "", false},
};

using BatchNameTest = table::Of<::testing::Test, BatchNameCase>;

TEST_P(BatchNameTest, NameAsWindowsResolvesIt)
{
    const BatchNameCase &c = GetParam();
    EXPECT_EQ(IsBatchFileName(c.Path.c_str()), c.Batch) << "\"" << c.Path << "\"";
}

INSTANTIATE_TEST_SUITE_P(Windows, BatchNameTest, ::testing::ValuesIn(BatchNameCases), table::RowName());

}  // namespace
