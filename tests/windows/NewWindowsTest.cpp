// bbspg-new.exe end to end under wine, for BPQ32: the PG it makes in the
// PG folder of a base folder, a copy of bbspg.exe and its files byte for
// byte, the check's totals on them and what the copy then gives a caller
// started as BPQ32 starts it; that it overwrites nothing (whatever the
// case of the name in the way), writes nothing on a dry run, and that a
// removal leaves a changed file and anything that is no copy of bbspg.exe.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RunCase.h"
#include "StarterFiles.h"
#include "Table.h"

namespace {

const std::string New = SystemPath(BBSPG_NEW_EXECUTABLE);
const std::string Program = SystemPath(BBSPG_EXECUTABLE);

using Files = std::vector<std::pair<std::string, std::string>>;

// A caller's run of the PG made, as BPQ32 starts it: in the base folder,
// by the command line's first word with "/" and no ".exe".
struct Caller {
    std::string Name;  // under the base folder, as "PG/INFO"
    std::vector<std::string> Words;
    std::string Output;
    int Status = 0;
};

struct NewCase : table::Row {
    Files Before;                    // written first; a name ending in "\\" is a folder
    std::vector<std::string> First;  // a run of bbspg-new.exe before the one tested
    Files Edits;                     // written after that run, as a sysop edits
    std::vector<std::string> Words;
    int Status = 0;
    std::vector<std::string> Holds;  // lines that standard output holds
    std::string Errors;
    Files After;                      // files that stand afterwards, with their bytes
    std::vector<std::string> Copies;  // copies of bbspg.exe that stand afterwards
    std::vector<std::string> Gone;    // names that stand nowhere afterwards
    std::optional<Caller> Run;
};

std::string SectionConfig(const std::string &name, const std::string &systemDir,
                          std::initializer_list<std::string_view> exceptions = {})
{
    return StarterSectionConfig(name, systemDir, "\\", exceptions);
}

const std::string OneSection = StarterOneSection("INFO.TXT");

const std::vector<std::string> Section = {"--folder", "{T}\\bpq", "--section", "INFO"};
const std::vector<std::string> SectionRemoved = {"--folder", "{T}\\bpq", "--section", "--remove", "INFO"};
const Files Base = {{"bpq\\", ""}};
const std::vector<std::string> Made = {"bpq\\PG\\INFO.EXE", "bpq\\PG\\INFO.CFG", "bpq\\PG\\INFO.TXT",
                                       "bpq\\PG\\INF.SYS"};

const std::vector<NewCase> NewCases = {
    {{"section_for_bpq32_by_default"},
     Base,
     {},
     {},
     Section,
     0,
     {"made the folder {T}\\bpq\\PG", "copied {T}\\bpq\\PG\\INFO.EXE from " + Program,
      "wrote {T}\\bpq\\PG\\INFO.TXT, 189 bytes", "wrote {T}\\bpq\\PG\\INF.SYS, 360 bytes",
      "in {T}\\bpq: bbspg-check --host bpq32 PG\\INFO.EXE", "0 errors, 0 warnings",
      "  bbspg-new --host bpq32 --folder {T}\\bpq --section --remove INFO"},
     "",
     {{"bpq\\PG\\INFO.CFG", SectionConfig("INFO", "{T}\\bpq\\PG\\")},
      {"bpq\\PG\\INFO.TXT", OneSection},
      {"bpq\\PG\\INF.SYS", std::string(360, '\0')}},
     {"bpq\\PG\\INFO.EXE"},
     {},
     Caller{"PG/INFO", {"N0CALL", "1", "0", "0"}, StarterEveryCaller, 0}},
    {{"section_with_an_exception"},
     Base,
     {},
     {},
     {"--host", "bpq32", "--folder", "{T}\\bpq", "--section", "--except", "g4abc", "INFO"},
     0,
     {"0 errors, 0 warnings", "  bbspg-new --host bpq32 --folder {T}\\bpq --section --except g4abc --remove INFO"},
     "",
     {{"bpq\\PG\\INFO.CFG",
       SectionConfig("INFO", "{T}\\bpq\\PG\\",
                     {"# CALL   ACTION ENDOPTION TEXT: Action 1 gives this caller the line of text",
                      "G4ABC  1      0         A text of its own for you: the sysop edits it in INFO.CFG"})}},
     {"bpq\\PG\\INFO.EXE"},
     {},
     Caller{"PG/INFO", {"G4ABC", "1", "0", "0"}, CrLf({"A text of its own for you: the sysop edits it in INFO.CFG"}),
            0}},
    {{"relay_refused_as_BPQ32_runs_no_command"},
     {{"bpq\\PG\\", ""}},
     {},
     {},
     {"--folder", "{T}\\bpq", "--relay", "NEWS"},
     2,
     {},
     "bbspg-new: --relay is for --host fbb: LinBPQ and BPQ32 show the command lines to the caller as text and run "
     "none of them; make a --section\n"
     "Usage: bbspg-new [--host fbb|linbpq|bpq32] [--folder DIR] [--fbb-conf FILE]\n"
     "                 (--section | --relay) [--except CALL] [--dry-run] [--remove] NAME\n"
     "bbspg-new: try 'bbspg-new --help' for more\n",
     {},
     {},
     {"bpq\\PG\\NEWS.EXE", "bpq\\PG\\NEWS.CFG", "bpq\\PG\\NEWS.CMD"},
     {}},
    {{"existing_file_is_not_overwritten"},
     {{"bpq\\PG\\", ""}, {"bpq\\PG\\INFO.TXT", "the sysop's own"}},
     {},
     {},
     Section,
     3,
     {},
     "bbspg-new: {T}\\bpq\\PG\\INFO.TXT stands there already: bbspg-new overwrites nothing, choose another NAME\n",
     {{"bpq\\PG\\INFO.TXT", "the sysop's own"}},
     {},
     {"bpq\\PG\\INFO.EXE", "bpq\\PG\\INFO.CFG", "bpq\\PG\\INF.SYS"},
     {}},
    // Windows names are the same in any case: info.exe is the copy's name.
    {{"existing_program_in_other_letters_is_not_overwritten"},
     {{"bpq\\PG\\", ""}, {"bpq\\PG\\info.exe", "the sysop's own"}},
     {},
     {},
     Section,
     3,
     {},
     "bbspg-new: {T}\\bpq\\PG\\INFO.EXE stands there already: bbspg-new overwrites nothing, choose another NAME\n",
     {{"bpq\\PG\\info.exe", "the sysop's own"}},
     {},
     {"bpq\\PG\\INFO.CFG", "bpq\\PG\\INFO.TXT", "bpq\\PG\\INF.SYS"},
     {}},
    {{"dry_run_writes_nothing"},
     Base,
     {},
     {},
     {"--folder", "{T}\\bpq", "--section", "--dry-run", "INFO"},
     0,
     {"would make the folder {T}\\bpq\\PG", "would copy {T}\\bpq\\PG\\INFO.EXE from " + Program,
      "would write {T}\\bpq\\PG\\INFO.TXT, 189 bytes:"},
     "",
     {},
     {},
     {"bpq\\PG"},
     {}},
    {{"removal_of_what_it_made"},
     Base,
     Section,
     {},
     SectionRemoved,
     0,
     {"removed {T}\\bpq\\PG\\INFO.EXE", "removed {T}\\bpq\\PG\\INFO.CFG", "removed {T}\\bpq\\PG\\INFO.TXT",
      "removed {T}\\bpq\\PG\\INF.SYS"},
     "",
     {},
     {},
     Made,
     {}},
    {{"removal_leaves_a_changed_file"},
     Base,
     Section,
     {{"bpq\\PG\\INFO.TXT", "@@ @@\r\nchanged\r\n"}},
     SectionRemoved,
     1,
     {"removed {T}\\bpq\\PG\\INFO.EXE", "left {T}\\bpq\\PG\\INFO.TXT: it was changed since bbspg-new wrote it"},
     "",
     {{"bpq\\PG\\INFO.TXT", "@@ @@\r\nchanged\r\n"}},
     {},
     {"bpq\\PG\\INFO.EXE", "bpq\\PG\\INFO.CFG", "bpq\\PG\\INF.SYS"},
     {}},
    {{"removal_leaves_a_program_put_in_place_of_the_copy"},
     Base,
     Section,
     {{"bpq\\PG\\INFO.EXE", "another program"}},
     SectionRemoved,
     1,
     {"left {T}\\bpq\\PG\\INFO.EXE: it is no copy of " + Program, "removed {T}\\bpq\\PG\\INFO.CFG"},
     "",
     {{"bpq\\PG\\INFO.EXE", "another program"}},
     {},
     {"bpq\\PG\\INFO.CFG", "bpq\\PG\\INFO.TXT", "bpq\\PG\\INF.SYS"},
     {}},
};

class NewTest : public table::Of<ProgramTest, NewCase> {
protected:
    // The case folder without its closing "\".
    std::string Top() const { return Folder().substr(0, Folder().size() - 1); }
    std::string Filled(const std::string &text) const { return FilledIn(text, Top()); }
    std::vector<std::string> Filled(const std::vector<std::string> &words) const { return FilledIn(words, Top()); }
    void WriteAll(const Files &files) const
    {
        for (const auto &[name, bytes] : files) {
            if (name.back() == '\\')
                std::filesystem::create_directories(InFolder(name));
            else
                WriteFile(InFolder(name), bytes);
        }
    }
};

TEST_P(NewTest, MakesWhatItSays)
{
    const NewCase &c = GetParam();
    WriteAll(c.Before);
    if (!c.First.empty()) {
        ASSERT_EQ(RunHostProgram(New, Filled(c.First)).Status, 0);
    }
    WriteAll(c.Edits);
    RunResult raw = RunHostProgram(New, Filled(c.Words));
    // Every line, its own and the check's, ends as Windows' text files end theirs.
    for (const std::string *stream : {&raw.Output, &raw.Errors})
        for (std::size_t at = stream->find('\n'); at != std::string::npos; at = stream->find('\n', at + 1))
            EXPECT_TRUE(at > 0 && (*stream)[at - 1] == '\r') << "a line ends in LF alone:\n" << *stream;
    RunResult result = WithLineFeeds(raw);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Status, c.Status) << result.Output << result.Errors;
    EXPECT_EQ(result.Errors, Filled(c.Errors));
    ExpectWholeLines(result.Output, Filled(c.Holds));
    for (const auto &[name, bytes] : c.After)
        EXPECT_EQ(ReadFile(InFolder(name)), Filled(bytes)) << name;
    for (const std::string &name : c.Copies)
        EXPECT_EQ(ReadFile(InFolder(name)), ReadFile(Program)) << name;
    for (const std::string &name : c.Gone)
        EXPECT_FALSE(std::filesystem::exists(InFolder(name))) << name;
    if (c.Run) {
        RunOptions host;
        host.FoundByCommandLine = true;
        host.WorkingFolder = InFolder("bpq");
        std::string base = Top() + "/bpq/";
        for (char &ch : base)
            ch = ch == '\\' ? '/' : ch;
        host.Argv0 = base + c.Run->Name;
        RunResult caller = RunProgramFile("", c.Run->Words, host);
        EXPECT_RUN(caller, c.Run->Output, c.Run->Status);
    }
}

INSTANTIATE_TEST_SUITE_P(NewWindows, NewTest, ::testing::ValuesIn(NewCases), table::RowName());

}  // namespace
