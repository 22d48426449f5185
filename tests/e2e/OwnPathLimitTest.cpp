// The longest own paths: a name of the program's files that the system can
// still take is read, one a byte longer is not, and never one cut short.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <string>

namespace {

// A path of length characters to name in the case folder: "./" repeated
// (and one more "/"), then name.
std::string PathOfLength(const std::string &name, std::size_t length)
{
    std::size_t rest = length - name.size();
    std::string path;
    for (std::size_t i = 0; i < rest / 2; ++i)
        path += "./";
    if (rest % 2 != 0)
        path += "/";
    return path + name;
}

struct Case : table::Row {
    std::string Program;  // the name the program is linked under in the case folder
    std::size_t Length;   // of argv[0], which names it
    std::string Output;
    int Status;
};

using OwnPathLimitTest = table::Of<ProgramTest, Case>;

// The names the system takes have at most 4095 characters (PATH_MAX with
// its NUL). Beside the files lies a decoy of the name cut there, whose
// EndOption of 1 would end the relay with status 2.
TEST_P(OwnPathLimitTest, ConfigurationNameIsNotCut)
{
    REQUIRE_POSIX("no program starts from a path over 259 characters");
    const Case &c = GetParam();
    std::string program = c.Program == "PG.EXE" ? program_ : LinkProgram(c.Program);
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", CrLf({"real"}));
    Write("PG.CF", ConfigText("./", "./", "2", "1"));
    RunOptions options;
    options.Argv0 = PathOfLength(c.Program, c.Length);
    options.WorkingFolder = Folder();
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}, options), c.Output, c.Status);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, OwnPathLimitTest,
    ::testing::Values(Case{{"with_extension_PG_CFG_of_4095"}, "PG.EXE", 4095, CrLf({"real"}), 3},
                      Case{{"without_extension_PG_CFG_of_4095"}, "PG", 4091, CrLf({"real"}), 3},
                      Case{{"without_extension_PG_CFG_of_4096"}, "PG", 4092, NoConfiguration, 0},
                      Case{{"own_path_of_4095"}, "PG", 4095, NoConfiguration, 0}),
    table::RowName{});

}  // namespace
