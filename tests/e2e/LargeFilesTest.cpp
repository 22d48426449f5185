// Files beyond the reach of 32-bit file offsets, end to end: a section found
// beyond 4 GiB of a section text, and a record read beyond 2 GiB of a user
// file. Both files are sparse (a hole and a few bytes at the end), so they
// take next to no disk space, but they are read as the BBS's files are.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"

#include <cstdint>

namespace {

constexpr std::int64_t GiB = 1024 * 1024 * 1024;

class LargeFilesTest : public ProgramTest {};

TEST_F(LargeFilesTest, SectionBeyondFourGiBOfTheText)
{
    // The caller's language 1 chooses "@@ 2", whose header lies 1 MiB past
    // 4 GiB; the hole before it is one long line of NUL bytes in section 1.
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
    Write("INF.SYS", UserRecord("I7ABC", 1));
    Write("PG.TXT", CrLf({"@@ 1", "first"}));
    std::string skip = WriteSparse("PG.TXT", 4 * GiB + 1024 * 1024,
                                   CrLf({"", "@@ 2", "Beyond four GiB", "@@ 3", "third"}));
    if (!skip.empty())
        GTEST_SKIP() << skip;
    RunOptions options;
    options.TimeoutSeconds = 300;
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}, options), CrLf({"Beyond four GiB"}), 0);
}

TEST_F(LargeFilesTest, RecordBeyondTwoGiBOfTheUserFile)
{
    // Record 6,000,000 of 360 bytes begins at 2,160,000,000, past 2 GiB; the
    // records before it are a hole (no callsign, language 0).
    constexpr std::int64_t record = 6000000;
    static_assert(record * 360 > 2 * GiB);
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
    Write("PG.TXT", CrLf({"@@ 1", "record of nobody", "@@ 3", "record of I7ABC"}));
    std::string skip = WriteSparse("INF.SYS", record * 360, UserRecord("I7ABC", 2));
    if (!skip.empty())
        GTEST_SKIP() << skip;
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", std::to_string(record)}), CrLf({"record of I7ABC"}), 0);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", std::to_string(record - 1)}), CrLf({"record of nobody"}), 0);
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", std::to_string(record + 1)}), Report(100, 4, 3), 100);
}

}  // namespace
