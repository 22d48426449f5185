// bbspg-check on what only a POSIX system has: files of /proc whose size
// the system gives as 0, made by processes that the test starts itself.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "CheckRun.h"
#include "Fixtures.h"
#include "RunCase.h"
#include "Table.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class PosixCheckTest : public CheckProgramTest {};

// A user file whose size the system gives as 0 though it has content, as a
// file of /proc or of some FUSE mounts: the command line of a shell that
// waits, whose words are the records' bytes (each word ends in a zero byte).
// The program reads the records by their position all the same.
struct SizeZeroCase : table::Row {
    std::string Records;          // from byte 6 on, "-c", "read x": the shell's own words
    std::string Line;             // behind the name of the user file
    std::string Finding;          // a line of the report; empty: none but the totals
    int Status;                   // the check's
};

using SizeZeroTest = table::Of<PosixCheckTest, SizeZeroCase>;

// The records as the words of a shell that waits on standard input until
// the write end of its pipe, kept by the test, is closed.
pid_t StartWaitingShell(const std::string &records, int &writeEnd)
{
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t at = records.find('\0'); at != std::string::npos; at = records.find('\0', from)) {
        words.push_back(records.substr(from, at - from));
        from = at + 1;
    }
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[0], 0);
        close(ends[0]);
        close(ends[1]);
        execv("/bin/sh", argv.data());
        _exit(127);
    }
    close(ends[0]);
    writeEnd = ends[1];
    return pid;
}

TEST_P(SizeZeroTest, RecordsFoundByReading)
{
    SKIP_UNDER_EMULATION("the shell whose words are read is the host's");
    const SizeZeroCase &c = GetParam();
    std::string records = c.Records;
    records.replace(6, 10, std::string("-c\0read x\0", 10));
    int writeEnd = -1;
    pid_t shell = StartWaitingShell(records, writeEnd);
    ASSERT_GT(shell, 0);
    std::string words = "/proc/" + std::to_string(shell) + "/cmdline";
    for (int i = 0; i < 2000 && ReadFile(words) != records; ++i)
        usleep(1000);
    ASSERT_EQ(ReadFile(words), records);
    struct stat state;
    ASSERT_EQ(stat(words.c_str(), &state), 0);
    ASSERT_EQ(state.st_size, 0);
    std::filesystem::create_symlink(words, InFolder("INF.SYS"));
    Write("PG.CFG", ConfigText(Folder(), Folder(), "1", "0"));
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 3", "three", "@@ @@", "any"}));
    RunResult check = RunCheck({program_});
    RunResult first = Run({"I7ABC-1", "1", "0", "0"});
    RunResult firstShown = RunCheck({program_, "--as", "I7ABC-1", "1", "0", "0"});
    RunResult second = Run({"I7XYZ-1", "1", "0", "1"});
    RunResult secondShown = RunCheck({program_, "--as", "I7XYZ-1", "1", "0", "1"});
    close(writeEnd);
    waitpid(shell, nullptr, 0);
    EXPECT_NE(check.Output.find("User file      " + InFolder("INF.SYS") + c.Line + "\n"), std::string::npos)
        << check.Output;
    if (!c.Finding.empty()) {
        EXPECT_NE(check.Output.find("\n" + InFolder("INF.SYS") + c.Finding + "\n"), std::string::npos)
            << check.Output;
    }
    EXPECT_NE(check.Output.find(c.Status == 0 ? "\n0 errors, 0 warnings\n" : "\n0 errors, 1 warning\n"),
              std::string::npos)
        << check.Output;
    EXPECT_EQ(check.Status, c.Status);
    EXPECT_NE(firstShown.Output.find(ShownRun(first)), std::string::npos) << firstShown.Output << "\nprogram:\n"
                                                                          << first.Output;
    EXPECT_NE(secondShown.Output.find(ShownRun(second)), std::string::npos) << secondShown.Output << "\nprogram:\n"
                                                                            << second.Output;
    EXPECT_EQ(second.Output, "two\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Check, SizeZeroTest,
    ::testing::Values(
        SizeZeroCase{{"records_of_360_bytes"}, UserRecord("I7ABC", 2) + UserRecord("I7XYZ", 1),
                     "  (the system gives its size as 0; 720 bytes can be read, 2 records of 360 bytes)", "", 0},
        SizeZeroCase{{"records_of_380_bytes"}, UserRecord("I7ABC", 2, 380) + UserRecord("I7XYZ", 1, 380),
                     "  (the system gives its size as 0; 760 bytes can be read, 2 records of 380 bytes (64-bit FBB))",
                     ": warning: record 0, of \"I7ABC\", is read in the layout of 360 bytes, since the system gives "
                     "the file's size as 0: that caller gets section number 1 (byte 93 plus one), where the layout "
                     "of 380 bytes, which the size read shows, gives 3 (byte 109 plus one); keep the user file where "
                     "the system gives its size",
                     1}),
    table::RowName{});

}  // namespace
