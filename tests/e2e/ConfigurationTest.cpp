// The configuration file end to end: its four messages, comment lines, the
// value rules and the exception section. The exception table is observed
// through Action 1 entries, whose Text and exit status show every field.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

namespace {

const std::vector<std::string> Caller = {"I7ABC-1", "5", "0", "12"};

// RunMode 2 with an empty command file: reaching the dispatch gives no
// output and status 3 (2 with EndOption 1).
class ConfigurationTest : public ProgramTestWithFile {
protected:
    ConfigurationTest() : ProgramTestWithFile("PG.CMD", [](const std::string &) { return std::string(); }) {}
};

TEST_F(ConfigurationTest, MissingFileGivesItsMessage)
{
    EXPECT_RUN(Run(Caller), NoConfiguration, 0);
}

struct ValueLinesCase : table::Row {
    std::string File;
    std::string Output;
    int Status;
};

const std::vector<ValueLinesCase> ValueLinesCases = {
    {"empty_file", "", RunModeMessage(0), 0},
    {"line_feeds_alone", "./\n./\n2\n0\n-----\n", RunModeMessage(0), 0},  // line feeds alone: one line
    {"run_mode_no_number", ConfigText("a", "b", "abc", "0"), RunModeMessage(0), 0},
    {"run_mode_with_a_space_behind", ConfigText("a", "b", "1 ", "0"), RunModeMessage(0), 0},
    {"run_mode_300", ConfigText("a", "b", "300", "7"), RunModeMessage(44), 0},
    {"run_mode_negative", ConfigText("a", "b", "-1", "0"), RunModeMessage(255), 0},
    {"run_mode_3", ConfigText("a", "b", "3", "0"), RunModeMessage(3), 0},
    {"end_option_7", ConfigText("a", "b", "2", "7"), EndOptionMessage(7), 0},
    {"end_option_negative", ConfigText("a", "b", "2", "-1"), EndOptionMessage(255), 0},
    {"end_option_empty", ConfigText("a", "b", "2", ""), "", 3},
    // 257 is RunMode 1, which looks for the user file next.
    {"run_mode_257", ConfigText("a", "b", "257", "1"),
     NoUserFile,
     0},
    {"hex_values", ConfigText("a", "b", "$2", "$100"), "", 3},
    {"space_and_plus", ConfigText("a", "b", " 2", "+1"), "", 2},
    {"no_terminator", CrLf({"a", "b", "2", "0"}), TooMany, 0},  // no terminator
    // A Ctrl-Z ends the text inside the RunMode line: "2" is its last line,
    // the carriage return behind it is never read.
    {"ctrl_z_before_a_line_end", "./\r\n./\r\n2" + FileEndOfText + "\r\n0\r\n-----\r\n", TooMany, 0},
};

using ValueLinesTest = table::Of<ConfigurationTest, ValueLinesCase>;

TEST_P(ValueLinesTest, GiveTheirMessages)
{
    const ValueLinesCase &c = GetParam();
    Write("PG.CFG", c.File);
    EXPECT_RUN(Run(Caller), c.Output, c.Status);
}

INSTANTIATE_TEST_SUITE_P(Configuration, ValueLinesTest, ::testing::ValuesIn(ValueLinesCases), table::RowName());

TEST_F(ConfigurationTest, CommentLinesOnlyWhereValuesAreRead)
{
    Write("PG.CFG", CrLf({"# head", "#", "./", "# between", "./", "#x", "2", "##", "0", "# before the section",
                          "# more", "-----"}));
    EXPECT_RUN(Run(Caller), "", 3);
    // A "#" behind a space is no comment: " #" is the RunMode line.
    Write("PG.CFG", CrLf({"./", "./", " # 2", "2", "0", "-----"}));
    EXPECT_RUN(Run(Caller), RunModeMessage(0), 0);
    // A file that ends in comments yields empty values, then the section
    // never ends.
    Write("PG.CFG", CrLf({"./", "./", "2", "0", "# only comments"}));
    EXPECT_RUN(Run(Caller), TooMany, 0);
}

struct ExceptionLineCase : table::Row {
    std::string Line;
    std::vector<std::string> Arguments;
    std::string Output;
    int Status;
};

const std::vector<ExceptionLineCase> ExceptionLineCases = {
    {"lower_case_call", "i7abc 1 0 Welcome  back", Caller, "Welcome  back", 0},
    {"end_option_1", "I7ABC 1 1 Bye", Caller, "Bye", 1},
    {"end_option_257", "I7ABC 1 257 Bye", Caller, "Bye", 1},     // EndOption 1 after modulo 256
    {"end_option_256", "I7ABC 1 256 Bye", Caller, "Bye", 0},     // and 256 is 0
    {"action_257", "I7ABC 257 0 one", Caller, "one", 0},     // Action 1 after modulo 256
    {"spaced_words", "I7ABC   1    0   spaced   text  ", Caller, "spaced   text  ", 0},
    {"three_words", "I7ABC 1 0", Caller, "I7ABC 1 0", 0},     // three words: the whole line
    {"leading_space", "  I7ABC 1 1 ", Caller, "  I7ABC 1 1 ", 0},  // "1 " is no number: EndOption 0
    {"call_of_seven", "iw7abcd 1 1 seven", {"IW7ABC-2", "5", "0", "12"}, "seven", 1},
    {"comma_and_token_in_text", "I7ABC 1 0 A,B &1", Caller, "A,B &1", 0},
    {"tab_in_the_call", "I7ABC\t1 1 tab", Caller, "", 3},         // the tab is part of the callsign word
};

using ExceptionLineTest = table::Of<ConfigurationTest, ExceptionLineCase>;

TEST_P(ExceptionLineTest, FillsItsFields)
{
    const ExceptionLineCase &c = GetParam();
    Write("PG.CFG", ConfigText("./", "./", "2", "0", {c.Line}));
    EXPECT_RUN(Run(c.Arguments), c.Output.empty() ? "" : c.Output + "\r\n", c.Status);
}

INSTANTIATE_TEST_SUITE_P(Configuration, ExceptionLineTest, ::testing::ValuesIn(ExceptionLineCases),
                         table::RowName());

TEST_F(ConfigurationTest, ExceptionTextIsCutAt250)
{
    // The line itself is cut at 255 when read, so the text from word 4 on
    // is shorter than 250; a line of fewer than four words is cut to 250.
    Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 0 " + std::string(260, 't')}));
    EXPECT_RUN(Run(Caller), std::string(245, 't') + "\r\n", 0);
    std::string word(300, 'w');
    Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7ABC 1 " + word}));
    EXPECT_RUN(Run(Caller), ("I7ABC 1 " + word).substr(0, 250) + "\r\n", 0);
}

TEST_F(ConfigurationTest, AFullTableFitsAndOneEntryMoreIsRefused)
{
    std::string lines;
    for (int i = 1; i <= ExceptionCapacity; ++i)
        lines += "CALL" + std::to_string(i) + " 1 0 entry " + std::to_string(i) + FileLineEnd;
    Write("PG.CFG", CrLf({"./", "./", "2", "0"}) + lines + "-----\r\n");
    const std::string last = std::to_string(ExceptionCapacity);
    EXPECT_RUN(Run({"call" + last + "-1", "5", "0", "12"}), CrLf({"entry " + last}), 0);
    Write("PG.CFG", CrLf({"./", "./", "2", "0"}) + lines + "CALLPAST 1 0 late\r\n-----\r\n");
    EXPECT_RUN(Run({"call1", "5", "0", "12"}), TooMany, 0);
}

TEST_F(ConfigurationTest, CommentAndEmptyLinesInsideTheSectionAreEntries)
{
    // One entry less than the table holds, then a "#" line and an empty
    // line: one entry more than it holds in all.
    std::string lines;
    for (int i = 1; i <= ExceptionCapacity - 1; ++i)
        lines += "C" + std::to_string(i) + " 1 0 x\r\n";
    Write("PG.CFG", CrLf({"./", "./", "2", "0"}) + lines + "# old entry\r\n\r\n-----\r\n");
    EXPECT_RUN(Run(Caller), TooMany, 0);
    // "# old entry" has Call "#", Action 0 and the whole line as Text.
    Write("PG.CFG", ConfigText("./", "./", "2", "0", {"I7XYZ 9 0 first", "# old entry"}));
    EXPECT_RUN(Run({"#-1", "5", "0", "12"}), SubProgramNotFound, 0);
}

struct TerminatorCase : table::Row {
    std::string Terminator;
    std::string Output;
};

const std::vector<TerminatorCase> TerminatorCases = {
    {"five_dashes", "-----", ""},
    {"ten_dashes", "----------", ""},
    {"five_dashes_and_text", "-----end", ""},
    {"four_dashes", "----", TooMany},   // an entry, and then no terminator
    {"space_in_front", " -----", TooMany},
};

using TerminatorTest = table::Of<ConfigurationTest, TerminatorCase>;

TEST_P(TerminatorTest, EndsTheSectionOrNot)
{
    const TerminatorCase &c = GetParam();
    Write("PG.CFG", CrLf({"./", "./", "2", "0", "I7ABC 9 0 x", c.Terminator}));
    EXPECT_RUN(Run(Caller), c.Output, c.Output.empty() ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Configuration, TerminatorTest, ::testing::ValuesIn(TerminatorCases), table::RowName());

TEST_F(ConfigurationTest, NothingAfterTheTerminatorIsRead)
{
    Write("PG.CFG", CrLf({"./", "./", "2", "0", "-----", "I7ABC 1 0 ignored", "garbage"}) +
                        std::string(100000, 'x'));
    EXPECT_RUN(Run(Caller), "", 3);
}

TEST_F(ConfigurationTest, DirectoriesAreTakenAsTheLineReads)
{
    // SystemDir with a space at the end of its last folder: the user file is
    // looked for under that exact name. Windows drops spaces at the end of a
    // name, so there the space leads.
    const std::string sys = OnWindows ? " sys" : "sys ";
    MakeFolder(sys);
    Write(sys + "/INF.SYS", UserRecord("I7ABC", 0));
    Write("PG.TXT", CrLf({"@@ 1", "found"}));
    Write("PG.CFG", ConfigText(Folder() + sys + "/", "./", "1", "0"));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}), CrLf({"found"}), 0);
}

}  // namespace
