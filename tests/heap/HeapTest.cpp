// No heap at run time, proven: the dynamically linked twin of the program
// runs under valgrind for each mode, each exception Action and the error
// paths, and must report no allocation and no memory error. (A sub-program
// that starts replaces the process, and valgrind then reports nothing of the
// run: its case is one that cannot start.)
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

// valgrind's path from PATH, or the empty text.
std::string FindValgrind()
{
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/valgrind";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

struct HeapCase : table::Row {
    std::string RunMode;
    std::vector<std::string> Arguments;
    std::string Output;
    int Status;
};

const std::vector<HeapCase> HeapCases = {
    {"banner", "1", {"A"}, Banner, 0},
    {"section_display", "1", {"I7ABC-1", "5", "0", "0"}, CrLf({"Hello"}), 0},
    {"command_relay", "2", {"I7ABC-1", "5", "0", "0", "A", "B"}, CrLf({"CMD A" + CommaBreak + "B"}), 3},
    {"action_0", "1", {"SUB-1", "5", "0", "0"}, SubProgramNotFound, 0},
    {"action_1", "1", {"TEXT-1", "5", "0", "0"}, CrLf({"closed"}), 0},
    {"action_2", "1", {"CMD-1", "5", "0", "0", "A"}, CrLf({"PB A"}), 3},
    {"action_3", "2", {"PASS-1", "5", "0", "0", "A"}, CrLf({"CMD A" + CommaBreak}), 3},
    {"configuration_message", "7", {"I7ABC-1", "5", "0", "0"}, RunModeMessage(7), 0},
    {"runtime_error", "1", {"I7ABC-1", "5", "0", "9"}, Report(100, 4, 3), 100},
};

using HeapTest = table::Of<ProgramTest, HeapCase>;

TEST_P(HeapTest, NoRunAllocatesOrTouchesMemoryWrongly)
{
#ifdef BBSPG_SANITIZED
    GTEST_SKIP() << "valgrind cannot run a program built with the sanitizers";
#endif
    SKIP_UNDER_EMULATION("valgrind runs programs of its own machine only: the heap proof runs natively");
    std::string valgrind = FindValgrind();
    if (valgrind.empty())
        GTEST_SKIP() << "valgrind is not installed: the heap proof did not run";

    const HeapCase &c = GetParam();
    Write("PG.CMD", CrLf({"CMD &1,&2"}));
    Write("PG.TXT", CrLf({"@@ 1", "Hello"}));
    Write("INF.SYS", UserRecord("I7ABC", 0));
    Write("PG.CFG", ConfigText(Folder(), Folder(), c.RunMode, "0",
                               {"SUB 0 0 missing", "TEXT 1 0 closed", "CMD 2 0 PB &1", "PASS 3 0 x"}));
    std::string log = InFolder("valgrind.log");
    std::vector<std::string> words = {"--log-file=" + log, "--trace-children=no", program_};
    words.insert(words.end(), c.Arguments.begin(), c.Arguments.end());
    RunOptions options;
    options.TimeoutSeconds = 60;
    EXPECT_RUN(RunHostProgram(valgrind, words, options), c.Output, c.Status);
    std::string report = ReadFile(log);
    EXPECT_NE(report.find("total heap usage: 0 allocs, 0 frees, 0 bytes allocated"), std::string::npos)
        << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors from 0 contexts"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Heap, HeapTest, ::testing::ValuesIn(HeapCases), table::RowName());

}  // namespace
