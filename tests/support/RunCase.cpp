// The end-to-end test helper, the part both systems share: file contents,
// case folders and their files.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "RunCase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// Builds the input bytes of the end-to-end tests and gives the fixtures the behaviour both systems
// share. The text helpers make CR LF files and user records in memory, and ProgramTest::Write puts
// bytes into the case folder. Run hands program_ to RunProgramFile, so SetUp must have set the
// folder and program_ first; TearDown removes the folder afterwards.
std::string CrLf(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string ConfigText(std::string_view systemDir, std::string_view subProgramDir,
                       std::string_view runMode, std::string_view endOption,
                       std::initializer_list<std::string_view> exceptions)
{
    std::string text = CrLf({systemDir, subProgramDir, runMode, endOption});
    for (std::string_view line : exceptions) {
        text += line;
        text += "\r\n";
    }
    return text + "-----\r\n";
}

std::string UserRecord(std::string_view callsign, unsigned char language, std::size_t size)
{
    std::string record(size, '\0');
    // Replaces as many characters as it inserts, at most 7, so the record keeps its size:
    // "ABCDEFGHI" fills offsets 0 to 6 with "ABCDEFG".
    record.replace(0, std::min<std::size_t>(callsign.size(), 7), callsign.substr(0, 7));
    // The index is not checked: a size other than 380 must be at least 94.
    record[size == 380 ? 109 : 93] = static_cast<char>(language);
    return record;
}

void WriteFile(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ProgramTest::TearDown()
{
    // With an error code the removal reports failure without throwing, so leftovers do not fail
    // the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ProgramTestWithFile::SetUp()
{
    // The folder must exist before the file is written, and bytes_ receives its path.
    ProgramTest::SetUp();
    Write(name_, bytes_(Folder()));
}

void ProgramTest::Write(std::string_view name, std::string_view bytes) const
{
    WriteFile(InFolder(name), bytes);
}

void ProgramTest::MakeFolder(std::string_view name) const
{
    std::error_code failure;
    EXPECT_TRUE(std::filesystem::create_directory(InFolder(name), failure)) << "cannot make " << InFolder(name);
}

RunResult ProgramTest::Run(const std::vector<std::string> &arguments, const RunOptions &options) const
{
    return RunProgramFile(program_, arguments, options);
}

RunResult ProgramTest::RunQuickly(const std::vector<std::string> &arguments, RunOptions options) const
{
    options.TimeoutSeconds = 5;
    return Run(arguments, options);
}

RunResult WithLineFeeds(RunResult result)
{
    if (!OnWindows)
        return result;
    for (std::string *text : {&result.Output, &result.Errors}) {
        std::string lines;
        // Drops a CR only directly before an LF: "a\r\r\n" becomes "a\r\n", and a CR at the very
        // end stays.
        for (std::size_t i = 0; i < text->size(); ++i)
            if (!((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n'))
                lines += (*text)[i];
        *text = lines;
    }
    return result;
}
