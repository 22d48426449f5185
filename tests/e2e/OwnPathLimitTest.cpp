// The longest own paths: a name of the program's files that the system can
// still take is read, one a byte longer is not, and never one cut short.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"

#include <string>
#include <vector>

namespace {

class OwnPathLimitTest : public ProgramTest {};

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

TEST_F(OwnPathLimitTest, ConfigurationNameOfPathMaxIsNotCut)
{
    REQUIRE_POSIX("no program starts from a path over 259 characters");
    // The names the system takes have at most 4095 characters (PATH_MAX
    // with its NUL). Beside the files lies a decoy of the name cut there,
    // whose EndOption of 1 would end the relay with status 2.
    std::string bare = LinkProgram("PG");
    Write("PG.CFG", ConfigText("./", "./", "2", "0"));
    Write("PG.CMD", CrLf({"real"}));
    Write("PG.CF", ConfigText("./", "./", "2", "1"));
    struct Case {
        std::string Program;
        std::string Argv0;
        std::string Output;
        int Status;
    };
    for (const Case &c : std::vector<Case>{
             {program_, PathOfLength("PG.EXE", 4095), CrLf({"real"}), 3},  // PG.CFG in 4095
             {bare, PathOfLength("PG", 4091), CrLf({"real"}), 3},          // PG.CFG in 4095
             {bare, PathOfLength("PG", 4092), NoConfiguration, 0},         // 4096: no name
             {bare, PathOfLength("PG", 4095), NoConfiguration, 0},
         }) {
        SCOPED_TRACE(c.Argv0.size());
        RunOptions options;
        options.Argv0 = c.Argv0;
        options.WorkingFolder = Folder();
        EXPECT_RUN(RunProgramFile(c.Program, {"A", "B", "C", "D"}, options), c.Output, c.Status);
    }
}

}  // namespace
