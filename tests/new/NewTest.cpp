// bbspg-new end to end: for each host and job the files it makes, byte for
// byte, the check's totals on them and what the program then gives a caller
// started as the host starts it; that it overwrites nothing, writes nothing
// on a dry run, and that a removal leaves a file the sysop has changed.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RunCase.h"
#include "StarterFiles.h"
#include "Table.h"

namespace {

const std::string New = BBSPG_NEW_EXECUTABLE;
const std::string Program = BBSPG_EXECUTABLE;

using Files = std::vector<std::pair<std::string, std::string>>;

// A caller's run of the PG made, as the host starts it: in Folder, the
// program by Path, with the host's words.
struct Caller {
    std::string Folder;
    std::string Path;
    std::vector<std::string> Words;
    std::string Output;
    int Status = 0;
};

struct NewCase : table::Row {
    Files Before;                     // written first; a name ending in "/" is a folder
    std::vector<std::string> First;   // a run of bbspg-new before the one tested
    Files Edits;                      // written after that run, as a sysop edits
    std::vector<std::string> Words;
    int Status = 0;
    std::optional<std::string> Output;  // the whole of standard output
    std::vector<std::string> Holds;     // lines that standard output holds
    std::string Errors;
    Files After;                      // files that stand afterwards, with their bytes
    std::vector<std::string> Links;   // links to the program that stand afterwards
    std::vector<std::string> Gone;    // names that stand nowhere afterwards
    std::optional<Caller> Run;
    std::string Unwritable;           // a folder that may not be written
    std::string From;                 // bbspg-new's working folder (empty: the test's)
    bool Alone = false;               // bbspg-new copied alone into bin/, beside what Before puts there
};

// FBB's configuration as its sample holds it, with the folders in the case
// folder {T}, and its langue.sys of two languages.
const std::string FbbConf = "# FBB's configuration\n"
                            "version = FBB7.0.11\n"
                            "callsign = N0BBS.#LOC.USA.NOAM\n"
                            "\tdata = {T}/data \n"
                            "config = {T}/conf\n"
                            "#pg = /nowhere\n"
                            "pg = {T}/pg\n"
                            "fdir = {T}/filter\n";
const std::string LangueSys = "#\n# Languages\n2 1 1\n#\nENGLISH\nFRANCAIS\n#\nF*\t2\n";
const Files FbbFolders = {{"fbb.conf", FbbConf}, {"pg/", ""}, {"data/", ""}, {"conf/", ""}};

Files With(Files files, const Files &more)
{
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

std::string Records(std::initializer_list<std::string> records)
{
    std::string bytes;
    for (const std::string &record : records)
        bytes += record;
    return bytes;
}

const std::string FbbUsers = Records({UserRecord("N0CALL", 0, 380), UserRecord("F6ABC", 1, 380)});

std::string SectionConfig(const std::string &name, const std::string &systemDir,
                          std::initializer_list<std::string_view> exceptions = {})
{
    return StarterSectionConfig(name, systemDir, "/", exceptions);
}

const std::string RelayConfig(const std::string &name)
{
    return CrLf({"# " + name + ": a command relay, made by bbspg-new", "# SystemDir: not used by a command relay", "./",
                 "# SubProgramDir: the folder of sub-programs, with its closing \"/\"; this PG starts none", "./",
                 "# RunMode 2: send the lines of the command file to the BBS as commands", "2",
                 "# EndOption 0: end with status 3, so that the BBS runs them", "0",
                 "----- the end of the exception lines: nothing below is read"});
}

const std::string FbbSections =
    CrLf({"Sections of info.TXT, one for each language of FBB's langue.sys and one for every other caller; lines "
          "before the first header are never shown.",
          "@@ 2", "Welcome to the BBS (FRANCAIS).", "This is section 2: edit it for your callers.", "@@ 1",
          "Welcome to the BBS (ENGLISH).", "This is section 1: edit it for your callers.", "@@ @@",
          "Welcome to the BBS.", "This is the section for every other caller: edit it for your callers."});

const std::vector<std::string> FbbSection = {"--fbb-conf", "{T}/fbb.conf", "--section", "INFO"};
const std::vector<std::string> FbbSectionRemoved = {"--fbb-conf", "{T}/fbb.conf", "--section", "--remove", "INFO"};
const std::string RemoveFbbSection = "  bbspg-new --host fbb --fbb-conf {T}/fbb.conf --section --remove INFO";

const std::vector<NewCase> NewCases = {
    {{"fbb_section_in_the_languages_of_langue_sys"},
     With(FbbFolders, {{"conf/langue.sys", LangueSys}, {"data/inf.sys", FbbUsers}}),
     {},
     {},
     FbbSection,
     0,
     {},
     {"linked {T}/pg/info to " + Program, "wrote {T}/pg/info.TXT, 410 bytes",
      "in {T}/pg: bbspg-check --host fbb info", "0 errors, 0 warnings", RemoveFbbSection},
     "",
     {{"pg/info.CFG", SectionConfig("info", "{T}/data/")}, {"pg/info.TXT", FbbSections}},
     {"pg/info"},
     {},
     Caller{"{T}/pg", "./info", {"F6ABC-1", "1", "0", "1"},
            CrLf({"Welcome to the BBS (FRANCAIS).", "This is section 2: edit it for your callers."}), 0},
     "", "", false},
    {{"fbb_section_of_ten_languages_highest_first"},
     With(FbbFolders, {{"conf/langue.sys", "10 1 1\nEN\nFR\nDE\nIT\nES\nPT\nNL\nPL\nCZ\nESPA$OL\n"},
                       {"data/inf.sys", FbbUsers}}),
     {},
     {},
     FbbSection,
     0,
     {},
     {"0 errors, 0 warnings"},
     "",
     {},
     {"pg/info"},
     {},
     Caller{"{T}/pg", "./info", {"F6ABC-1", "1", "0", "1"},
            CrLf({"Welcome to the BBS (FR).", "This is section 2: edit it for your callers."}), 0},
     "", "", false},
    {{"fbb_section_without_langue_sys"},
     With(FbbFolders, {{"data/inf.sys", FbbUsers}}),
     {},
     {},
     FbbSection,
     0,
     {},
     {"wrote {T}/pg/info.TXT, 189 bytes", "0 errors, 0 warnings"},
     "",
     {{"pg/info.TXT", StarterOneSection("info.TXT")}},
     {"pg/info"},
     {},
     Caller{"{T}/pg", "./info", {"N0CALL-0", "1", "0", "0"}, StarterEveryCaller, 0},
     "", "", false},
    {{"fbb_section_with_an_exception"},
     With(FbbFolders, {{"conf/langue.sys", LangueSys}, {"data/inf.sys", FbbUsers}}),
     {},
     {},
     {"--fbb-conf", "{T}/fbb.conf", "--section", "--except", "i0abc", "INFO"},
     0,
     {},
     {"0 errors, 0 warnings", "  bbspg-new --host fbb --fbb-conf {T}/fbb.conf --section --except i0abc --remove INFO"},
     "",
     {{"pg/info.CFG",
       SectionConfig("info", "{T}/data/",
                     {"# CALL   ACTION ENDOPTION TEXT: Action 1 gives this caller the line of text",
                      "I0ABC  1      0         A text of its own for you: the sysop edits it in info.CFG"})}},
     {"pg/info"},
     {},
     Caller{"{T}/pg", "./info", {"I0ABC-1", "1", "0", "5"},
            CrLf({"A text of its own for you: the sysop edits it in info.CFG"}), 0},
     "", "", false},
    {{"fbb_relay_of_a_command_that_keeps_the_caller"},
     FbbFolders,
     {},
     {},
     {"--fbb-conf", "{T}/fbb.conf", "--relay", "NEWS"},
     0,
     {},
     {"wrote {T}/pg/news.CMD, 3 bytes", "in {T}/pg: bbspg-check --host fbb news", "0 errors, 0 warnings"},
     "",
     {{"pg/news.CFG", RelayConfig("news")}, {"pg/news.CMD", CrLf({"L"})}},
     {"pg/news"},
     {},
     Caller{"{T}/pg", "./news", {"N0CALL-0", "1", "0", "0"}, CrLf({"L"}), 3},
     "", "", false},
    {{"fbb_without_its_configuration"},
     {},
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: cannot read FBB's configuration {T}/fbb.conf: No such file or directory\n",
     {},
     {},
     {"pg"},
     {}, "", "", false},
    {{"fbb_configuration_that_is_a_folder"},
     FbbFolders,
     {},
     {},
     {"--fbb-conf", "{T}/conf", "--section", "INFO"},
     3,
     "",
     {},
     "bbspg-new: cannot read FBB's configuration {T}/conf: Is a directory\n",
     {},
     {},
     {"pg/info"},
     {},
     "", "", false},
    {{"fbb_configuration_without_its_pg_line"},
     {{"fbb.conf", "data = {T}/data\n"}},
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: {T}/fbb.conf has no pg line: it is not FBB's configuration\n",
     {},
     {},
     {},
     {},
     "", "", false},
    {{"fbb_program_folder_missing"},
     {{"fbb.conf", FbbConf}},
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: no folder {T}/pg, which the pg line of FBB's configuration names\n",
     {},
     {},
     {"pg"},
     {},
     "", "", false},
    {{"linbpq_section_in_the_PG_folder_of_its_base"},
     {{"bpq/", ""}},
     {},
     {},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     0,
     {},
     {"made the folder {T}/bpq/PG", "linked {T}/bpq/PG/INFO to " + Program, "wrote {T}/bpq/PG/INF.SYS, 360 bytes",
      "in {T}/bpq: bbspg-check --host linbpq {T}/bpq/PG/INFO",
      "{T}/bpq/PG/INFO.CFG: note: LinBPQ's telnet callers see every CR as a line end, so each CR LF line end "
      "arrives as CR LF LF, a blank line between the lines; its radio callers see them as they are",
      "0 errors, 0 warnings", "  bbspg-new --host linbpq --folder {T}/bpq --section --remove INFO"},
     "",
     {{"bpq/PG/INFO.CFG", SectionConfig("INFO", "{T}/bpq/PG/")},
      {"bpq/PG/INFO.TXT", StarterOneSection("INFO.TXT")},
      {"bpq/PG/INF.SYS", std::string(360, '\0')}},
     {"bpq/PG/INFO"},
     {},
     Caller{"{T}/bpq", "{T}/bpq/PG/INFO", {"N0CALL", "1", "0", "0"}, StarterEveryCaller, 0},
     "", "", false},
    {{"linbpq_base_folder_given_from_the_working_folder"},
     {{"bpq/", ""}},
     {},
     {},
     {"--host", "linbpq", "--folder", "bpq", "--section", "INFO"},
     0,
     {},
     {"in {T}/bpq: bbspg-check --host linbpq {T}/bpq/PG/INFO",
      "  bbspg-new --host linbpq --folder {T}/bpq --section --remove INFO"},
     "",
     {{"bpq/PG/INFO.CFG", SectionConfig("INFO", "{T}/bpq/PG/")}},
     {"bpq/PG/INFO"},
     {},
     {},
     "", "{T}", false},
    {{"linbpq_second_section_uses_the_user_file_there"},
     {{"bpq/", ""}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     {{"bpq/PG/INF.SYS", UserRecord("N0CALL", 0)}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "NEWS"},
     0,
     {},
     {"uses the {T}/bpq/PG/INF.SYS that stands there", "0 errors, 0 warnings"},
     "",
     {{"bpq/PG/INF.SYS", UserRecord("N0CALL", 0)}},
     {"bpq/PG/NEWS"},
     {}, {}, "", "", false},
    {{"linbpq_base_folder_quoted_for_the_shell"},
     {{"N0CALL's bpq/PG/", ""}},
     {},
     {},
     {"--host=linbpq", "--folder={T}/N0CALL's bpq", "--section", "--", "NEWS"},
     0,
     {},
     {"in '{T}/N0CALL'\\''s bpq': bbspg-check --host linbpq '{T}/N0CALL'\\''s bpq/PG/NEWS'",
      "  bbspg-new --host linbpq --folder '{T}/N0CALL'\\''s bpq' --section --remove NEWS"},
     "",
     {},
     {"N0CALL's bpq/PG/NEWS"},
     {},
     {},
     "", "", false},
    {{"linbpq_base_folder_of_too_long_a_path"},
     {},
     {},
     {},
     {"--host", "linbpq", "--folder", "/" + std::string(1100, 'a'), "--section", "INFO"},
     3,
     "",
     {},
     "bbspg-new: too long a path: /" + std::string(1100, 'a') + "\n",
     {},
     {},
     {},
     {},
     "", "", false},
    {{"linbpq_base_folder_it_may_not_write"},
     {{"bpq/", ""}},
     {},
     {},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     3,
     "",
     {},
     "bbspg-new: cannot make the folder {T}/bpq/PG: Permission denied\n",
     {},
     {},
     {"bpq/PG"},
     {},
     "bpq", "", false},
    {{"linbpq_without_its_base_folder"},
     {},
     {},
     {},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     3,
     "",
     {},
     "bbspg-new: no folder {T}/bpq: --folder gives the base folder that the BBS runs in\n",
     {},
     {},
     {"bpq"},
     {}, "", "", false},
    {{"bpq32_section_in_the_PG_folder_of_its_base"},
     {{"bpq/PG/", ""}},
     {},
     {},
     {"--host", "bpq32", "--folder", "{T}/bpq", "--section", "INFO"},
     0,
     {},
     {"linked {T}/bpq/PG/INFO to " + Program, "wrote {T}/bpq/PG/INF.SYS, 360 bytes",
      "in {T}/bpq: bbspg-check --host bpq32 PG/INFO"},
     "",
     {{"bpq/PG/INFO.TXT", StarterOneSection("INFO.TXT")}},
     {"bpq/PG/INFO"},
     {}, {}, "", "", false},
    {{"program_missing_beside_it"},
     FbbFolders,
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: no program {T}/bin/bbspg: bbspg-new links the bbspg that stands beside it\n",
     {},
     {},
     {"pg/info"},
     {},
     "", "", true},
    {{"check_missing_beside_it"},
     With(FbbFolders, {{"bin/", ""}, {"bin/bbspg", "#!/bin/sh\n"}}),
     {},
     {},
     FbbSection,
     0,
     {},
     {"linked {T}/pg/info to {T}/bin/bbspg", "(bbspg-check could not run: {T}/bin/bbspg-check)", RemoveFbbSection},
     "",
     {},
     {},
     {},
     {},
     "", "", true},
    {{"existing_file_is_not_overwritten"},
     With(FbbFolders, {{"pg/info.TXT", "mine\r\n"}}),
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: {T}/pg/info.TXT stands there already: bbspg-new overwrites nothing, choose another NAME\n",
     {{"pg/info.TXT", "mine\r\n"}},
     {},
     {"pg/info", "pg/info.CFG"},
     {}, "", "", false},
    {{"existing_link_is_not_overwritten"},
     With(FbbFolders, {{"pg/info", "#!/bin/sh\n"}}),
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: {T}/pg/info stands there already: bbspg-new overwrites nothing, choose another NAME\n",
     {{"pg/info", "#!/bin/sh\n"}},
     {},
     {"pg/info.CFG", "pg/info.TXT"},
     {}, "", "", false},
    {{"dry_run_writes_nothing"},
     FbbFolders,
     {},
     {},
     {"--fbb-conf", "{T}/fbb.conf", "--relay", "--dry-run", "NEWS"},
     0,
     "would link {T}/pg/news to " + Program +
         "\n"
         "would write {T}/pg/news.CFG, 382 bytes:\n"
         "  # news: a command relay, made by bbspg-new\\r\n"
         "  # SystemDir: not used by a command relay\\r\n"
         "  ./\\r\n"
         "  # SubProgramDir: the folder of sub-programs, with its closing \"/\"; this PG starts none\\r\n"
         "  ./\\r\n"
         "  # RunMode 2: send the lines of the command file to the BBS as commands\\r\n"
         "  2\\r\n"
         "  # EndOption 0: end with status 3, so that the BBS runs them\\r\n"
         "  0\\r\n"
         "  ----- the end of the exception lines: nothing below is read\\r\n"
         "would write {T}/pg/news.CMD, 3 bytes:\n"
         "  L\\r\n",
     {},
     "",
     {},
     {},
     {"pg/news", "pg/news.CFG", "pg/news.CMD"},
     {}, "", "", false},
    {{"dry_run_of_a_folder_to_make_and_a_user_file_there"},
     {{"bpq/", ""}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     {{"bpq/PG/INFO", ""}, {"bpq/PG/INFO.CFG", ""}, {"bpq/PG/INFO.TXT", ""}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "--dry-run", "NEWS"},
     0,
     {},
     {"would link {T}/bpq/PG/NEWS to " + Program, "would use the {T}/bpq/PG/INF.SYS that stands there"},
     "",
     {},
     {},
     {"bpq/PG/NEWS", "bpq/PG/NEWS.CFG", "bpq/PG/NEWS.TXT"},
     {},
     "", "", false},
    {{"dry_run_names_the_folder_it_would_make_and_shows_its_bytes"},
     {{"b\\\xc3\xa9/", ""}},
     {},
     {},
     {"--host", "linbpq", "--folder", "{T}/b\\\xc3\xa9", "--section", "--dry-run", "NEWS"},
     0,
     {},
     {"would make the folder {T}/b\\\xc3\xa9/PG", "  {T}/b\\\\\\xC3\\xA9/PG/\\r"},
     "",
     {},
     {},
     {"b\\\xc3\xa9/PG"},
     {},
     "", "", false},
    {{"removal_of_what_it_made"},
     With(FbbFolders, {{"conf/langue.sys", LangueSys}}),
     FbbSection,
     {},
     FbbSectionRemoved,
     0,
     "removed {T}/pg/info\nremoved {T}/pg/info.CFG\nremoved {T}/pg/info.TXT\n",
     {},
     "",
     {},
     {},
     {"pg/info", "pg/info.CFG", "pg/info.TXT"},
     {}, "", "", false},
    {{"linbpq_removal_takes_the_user_file_it_made"},
     {{"bpq/", ""}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     {},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "--remove", "INFO"},
     0,
     "removed {T}/bpq/PG/INFO\nremoved {T}/bpq/PG/INFO.CFG\nremoved {T}/bpq/PG/INFO.TXT\n"
     "removed {T}/bpq/PG/INF.SYS\n",
     {},
     "",
     {},
     {},
     {"bpq/PG/INFO", "bpq/PG/INF.SYS"},
     {},
     "", "", false},
    {{"linbpq_removal_leaves_the_user_file_another_PG_reads"},
     {{"bpq/", ""}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "INFO"},
     {{"bpq/PG/NEWS.CFG", "./\r\n"}},
     {"--host", "linbpq", "--folder", "{T}/bpq", "--section", "--remove", "INFO"},
     0,
     "removed {T}/bpq/PG/INFO\nremoved {T}/bpq/PG/INFO.CFG\nremoved {T}/bpq/PG/INFO.TXT\n"
     "left {T}/bpq/PG/INF.SYS: another PG's configuration stands beside it\n",
     {},
     "",
     {{"bpq/PG/INF.SYS", std::string(360, '\0')}},
     {},
     {"bpq/PG/INFO"},
     {},
     "", "", false},
    {{"removal_of_what_is_not_there"},
     FbbFolders,
     {},
     {},
     FbbSectionRemoved,
     0,
     "no {T}/pg/info to remove\nno {T}/pg/info.CFG to remove\nno {T}/pg/info.TXT to remove\n",
     {},
     "",
     {},
     {},
     {},
     {},
     "", "", false},
    {{"removal_leaves_a_changed_file"},
     With(FbbFolders, {{"conf/langue.sys", LangueSys}}),
     FbbSection,
     {{"pg/info.TXT", "@@ @@\r\nMy own text.\r\n"}},
     FbbSectionRemoved,
     1,
     "removed {T}/pg/info\nremoved {T}/pg/info.CFG\n"
     "left {T}/pg/info.TXT: it was changed since bbspg-new wrote it\n",
     {},
     "",
     {{"pg/info.TXT", "@@ @@\r\nMy own text.\r\n"}},
     {},
     {"pg/info", "pg/info.CFG"},
     {}, "", "", false},
    {{"removal_leaves_a_program_put_in_place_of_the_link"},
     FbbFolders,
     {"--fbb-conf", "{T}/fbb.conf", "--relay", "NEWS"},
     {{"pg/news", "#!/bin/sh\n"}},
     {"--fbb-conf", "{T}/fbb.conf", "--relay", "--remove", "NEWS"},
     1,
     "left {T}/pg/news: it is no link to " + Program +
         "\nremoved {T}/pg/news.CFG\nremoved {T}/pg/news.CMD\n",
     {},
     "",
     {{"pg/news", "#!/bin/sh\n"}},
     {},
     {"pg/news.CFG", "pg/news.CMD"},
     {}, "", "", false},
    {{"removal_in_a_folder_it_may_not_write"},
     FbbFolders,
     {"--fbb-conf", "{T}/fbb.conf", "--relay", "NEWS"},
     {},
     {"--fbb-conf", "{T}/fbb.conf", "--relay", "--remove", "NEWS"},
     1,
     "",
     {},
     "bbspg-new: cannot remove {T}/pg/news: Permission denied\n"
     "bbspg-new: cannot remove {T}/pg/news.CFG: Permission denied\n"
     "bbspg-new: cannot remove {T}/pg/news.CMD: Permission denied\n",
     {{"pg/news.CFG", RelayConfig("news")}},
     {"pg/news"},
     {},
     {},
     "pg", "", false},
    {{"folder_it_may_not_write"},
     FbbFolders,
     {},
     {},
     FbbSection,
     3,
     "",
     {},
     "bbspg-new: cannot link {T}/pg/info: Permission denied\n",
     {},
     {},
     {"pg/info", "pg/info.CFG", "pg/info.TXT"},
     {},
     "pg", "", false},
    {{"job_missing"},
     FbbFolders,
     {},
     {},
     {"--fbb-conf", "{T}/fbb.conf", "INFO"},
     2,
     "",
     {},
     "bbspg-new: give the job: --section or --relay\n"
     "Usage: bbspg-new [--host fbb|linbpq|bpq32] [--folder DIR] [--fbb-conf FILE]\n"
     "                 (--section | --relay) [--except CALL] [--dry-run] [--remove] NAME\n"
     "bbspg-new: try 'bbspg-new --help' for more\n",
     {},
     {},
     {"pg/info"},
     {}, "", "", false},
};

class NewTest : public table::Of<ProgramTest, NewCase> {
protected:
    std::string Base() const { return Folder().substr(0, Folder().size() - 1); }
    std::string Filled(const std::string &text) const { return FilledIn(text, Base()); }
    std::vector<std::string> Filled(const std::vector<std::string> &words) const { return FilledIn(words, Base()); }
    // A sysop's edit takes the place of what stands there, a link too,
    // never the file a link leads to.
    void Replace(const std::string &name, const std::string &bytes) const
    {
        std::filesystem::remove(InFolder(name));
        WriteFile(InFolder(name), bytes);
    }
    void WriteAll(const Files &files) const
    {
        for (const auto &[name, bytes] : files) {
            if (name.back() == '/')
                std::filesystem::create_directories(InFolder(name));
            else
                Replace(name, Filled(bytes));
        }
    }
    void TearDown() override
    {
        if (!GetParam().Unwritable.empty())
            chmod(InFolder(GetParam().Unwritable).c_str(), 0755);
        ProgramTest::TearDown();
    }
};

TEST_P(NewTest, MakesWhatItSays)
{
    SKIP_UNDER_EMULATION("bbspg-new is a program of the target, and the check and the program it starts are too");
    const NewCase &c = GetParam();
    if (!c.Unwritable.empty() && EffectiveUserId() == 0)
        GTEST_SKIP() << "root may write every folder";
    WriteAll(c.Before);
    if (!c.First.empty()) {
        ASSERT_EQ(RunHostProgram(New, Filled(c.First)).Status, 0);
    }
    WriteAll(c.Edits);
    if (!c.Unwritable.empty()) {
        ASSERT_EQ(chmod(InFolder(c.Unwritable).c_str(), 0555), 0);
    }
    std::string tool = New;
    if (c.Alone) {
        tool = InFolder("bin/bbspg-new");
        std::filesystem::create_directories(InFolder("bin"));
        std::filesystem::copy_file(New, tool);
    }
    RunOptions options;
    options.WorkingFolder = Filled(c.From);
    RunResult result = RunHostProgram(tool, Filled(c.Words), options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Status, c.Status) << result.Output << result.Errors;
    EXPECT_EQ(result.Errors, Filled(c.Errors));
    if (c.Output) {
        EXPECT_EQ(result.Output, Filled(*c.Output));
    }
    ExpectWholeLines(result.Output, Filled(c.Holds));
    for (const auto &[name, bytes] : c.After)
        EXPECT_EQ(ReadFile(InFolder(name)), Filled(bytes)) << name;
    for (const std::string &name : c.Links)
        EXPECT_EQ(std::filesystem::read_symlink(InFolder(name)).string(), Program) << name;
    for (const std::string &name : c.Gone)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(InFolder(name)))) << name;
    if (c.Run) {
        RunOptions host;
        host.WorkingFolder = Filled(c.Run->Folder);
        RunResult caller = RunHostProgram(Filled(c.Run->Path), c.Run->Words, host);
        EXPECT_RUN(caller, c.Run->Output, c.Run->Status);
    }
}

INSTANTIATE_TEST_SUITE_P(New, NewTest, ::testing::ValuesIn(NewCases), table::RowName());

// The command line: each misuse ends with status 2, the problem and the
// usage on standard error, before anything is looked at.
struct UsageCase : table::Row {
    std::vector<std::string> Words;
    int Status = 2;
    std::string OutputBegins;  // standard output's first bytes
    std::string Problem;       // the first line on standard error
};

const std::string UsageLines = "Usage: bbspg-new [--host fbb|linbpq|bpq32] [--folder DIR] [--fbb-conf FILE]\n"
                               "                 (--section | --relay) [--except CALL] [--dry-run] [--remove] NAME\n"
                               "bbspg-new: try 'bbspg-new --help' for more\n";

const std::vector<UsageCase> UsageCases = {
    {{"help"}, {"--help"}, 0, "Usage: bbspg-new [--host fbb|linbpq|bpq32]", ""},
    {{"help_short"}, {"-h"}, 0, "Usage: bbspg-new [--host fbb|linbpq|bpq32]", ""},
    {{"version"}, {"--version"}, 0, "bbspg-new (bbspg) ", ""},
    {{"no_name"}, {"--section"}, 2, "", "bbspg-new: no NAME"},
    {{"two_names"}, {"--section", "A", "B"}, 2, "", "bbspg-new: only one NAME, not also B"},
    {{"unknown_option"}, {"--sections", "A"}, 2, "", "bbspg-new: unknown option --sections"},
    {{"host_unknown"}, {"--host", "jnos", "--section", "A"}, 2, "", "bbspg-new: --host needs fbb, linbpq or bpq32, not jnos"},
    {{"host_without_its_value"}, {"--section", "A", "--host"}, 2, "", "bbspg-new: --host needs a value"},
    {{"both_jobs"}, {"--section", "--relay", "A"}, 2, "", "bbspg-new: --section and --relay are two jobs: give one"},
    {{"name_with_a_slash"}, {"--section", "../A"}, 2, "",
     "bbspg-new: NAME takes up to 32 letters, digits, \"_\" and \"-\", not ../A"},
    {{"name_of_33_characters"}, {"--section", std::string(33, 'A')}, 2, "",
     "bbspg-new: NAME takes up to 32 letters, digits, \"_\" and \"-\", not " + std::string(33, 'A')},
    {{"name_beginning_with_a_dash_after_the_options"}, {"--section", "--", "-A"}, 2, "",
     "bbspg-new: NAME takes up to 32 letters, digits, \"_\" and \"-\", not -A"},
    {{"except_with_an_SSID"}, {"--section", "--except", "I0ABC-1", "A"}, 2, "",
     "bbspg-new: --except takes a callsign of up to 6 letters and digits, without its SSID, not I0ABC-1"},
    {{"except_of_7_characters"}, {"--section", "--except", "I0ABCDE", "A"}, 2, "",
     "bbspg-new: --except takes a callsign of up to 6 letters and digits, without its SSID, not I0ABCDE"},
    {{"folder_for_fbb"}, {"--folder", "/tmp", "--section", "A"}, 2, "",
     "bbspg-new: --folder is LinBPQ's and BPQ32's base folder; FBB's comes from its fbb.conf"},
    {{"fbb_conf_for_linbpq"}, {"--host", "linbpq", "--fbb-conf", "/tmp/f", "--folder", "/tmp", "--section", "A"}, 2,
     "", "bbspg-new: --fbb-conf is for --host fbb"},
    {{"linbpq_without_its_folder"}, {"--host", "bpq32", "--section", "A"}, 2, "",
     "bbspg-new: --host linbpq and --host bpq32 need --folder, the BBS's base folder"},
    {{"relay_for_linbpq"}, {"--host", "linbpq", "--folder", "/tmp", "--relay", "A"}, 2, "",
     "bbspg-new: --relay is for --host fbb: LinBPQ and BPQ32 show the command lines to the caller as text and run "
     "none of them; make a --section"},
    {{"relay_for_bpq32"}, {"--host=bpq32", "--folder=/tmp", "--remove", "--relay", "A"}, 2, "",
     "bbspg-new: --relay is for --host fbb: LinBPQ and BPQ32 show the command lines to the caller as text and run "
     "none of them; make a --section"},
};

class UsageTest : public table::Of<::testing::Test, UsageCase> {};

TEST_P(UsageTest, EndsAsTheManualSays)
{
    SKIP_UNDER_EMULATION("bbspg-new is a program of the target, and the check and the program it starts are too");
    const UsageCase &c = GetParam();
    RunResult result = RunHostProgram(New, c.Words);
    EXPECT_EQ(result.Status, c.Status);
    EXPECT_EQ(result.Output.substr(0, c.OutputBegins.size()), c.OutputBegins);
    if (c.Status == 0) {
        EXPECT_EQ(result.Errors, "");
    } else {
        EXPECT_EQ(result.Output, "");
        EXPECT_EQ(result.Errors, c.Problem + "\n" + UsageLines);
    }
}

INSTANTIATE_TEST_SUITE_P(New, UsageTest, ::testing::ValuesIn(UsageCases), table::RowName());

}  // namespace
