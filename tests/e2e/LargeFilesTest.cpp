// Files beyond the reach of 32-bit file offsets, end to end: a section found
// beyond 4 GiB of a section text, and a record read beyond 2 GiB of a user
// file. Both files are sparse (a hole and a few bytes at the end), so they
// take next to no disk space, but they are read as the BBS's files are.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr std::int64_t GiB = 1024 * 1024 * 1024;
// The tests are built with 64-bit file offsets, as the program is.
static_assert(sizeof(off_t) == 8);

class LargeFilesTest : public ProgramTest {
protected:
    // Writes a file that is a hole up to offset, then tail. Returns the
    // reason it could not be made so, or the empty text.
    std::string WriteSparse(const std::string &name, std::int64_t offset, const std::string &tail) const
    {
        std::string path = InFolder(name);
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0)
            return "cannot create " + path;
        ssize_t wrote = pwrite(file, tail.data(), tail.size(), static_cast<off_t>(offset));
        struct stat status = {};
        int statted = fstat(file, &status);
        close(file);
        if (wrote != static_cast<ssize_t>(tail.size()))
            return "cannot write " + std::to_string(offset + static_cast<std::int64_t>(tail.size())) +
                   " bytes of " + path;
        if (statted != 0 || status.st_size != offset + static_cast<std::int64_t>(tail.size()))
            return path + " does not have the size written";
        if (static_cast<std::int64_t>(status.st_blocks) * 512 > 16 * 1024 * 1024)
            return "the file system of " + path + " keeps no holes: the file would fill the disk";
        return "";
    }
};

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
