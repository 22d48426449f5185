// RunMode 1 end to end: the caller's record in INF.SYS, both of its layouts,
// the selector rule of the section headers and the failure paths.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

class SectionTest : public ProgramTestWithFile {
protected:
    SectionTest()
        : ProgramTestWithFile("PG.CFG", [](const std::string &folder) { return ConfigText(folder, "./", "1", "0"); })
    {
    }

    // A user file whose record 0 belongs to I7ABC with the given language.
    void UserFileWithLanguage(unsigned char language) const
    {
        Write("INF.SYS", UserRecord("I7ABC", language));
    }

    RunResult RunRecord(const std::string &record, const std::string &call = "I7ABC-1") const
    {
        return Run({call, "5", "0", record});
    }
};

struct SelectorCase : table::Row {
    std::string Header;
    int Number;
    bool Selects;
};

const std::vector<SelectorCase> SelectorCases = {
    {"one_for_1", "@@ 1", 1, true},
    {"one_for_10", "@@ 1", 10, true},
    {"one_for_19", "@@ 1", 19, true},
    {"one_for_100", "@@ 1", 100, true},
    {"one_for_199", "@@ 1", 199, true},
    {"one_for_2", "@@ 1", 2, false},
    {"one_for_21", "@@ 1", 21, false},
    {"twelve_for_12", "@@ 12", 12, true},
    {"twelve_for_1", "@@ 12", 1, false},
    {"one_two_three_for_12", "@@ 123", 12, false},
    {"zero_one_two_for_12", "@@ 012", 12, false},
    {"two_for_12", "@@ 2", 12, false},
    {"seven_twelve_for_12", "@@ 7 12", 12, true},
    {"spaced_twelve_seven_for_12", "@@    12   7", 12, true},
    {"zero_for_0", "@@ 0", 0, true},
    {"zero_for_10", "@@ 0", 10, false},
    {"any_for_0", "@@ @@", 0, true},
    {"any_for_255", "@@ @@", 255, true},
    {"any_nine_for_5", "@@ @@ 9", 5, true},
    {"no_selector_for_1", "@@", 1, false},
    {"three_any_for_3", "@@ 3 @@", 3, true},
    {"three_any_for_30", "@@ 3 @@", 30, true},
    {"three_any_for_4", "@@ 3 @@", 4, false},
    {"word_1_not_at_at_for_5", "@@x 5", 5, true},
    {"glued_selector_for_5", "@@5", 5, false},         // the selector is part of word 1
    {"one_two_space_for_1", "@@ 1 2 ", 1, true},      // the last word carries the trailing space
    {"one_two_space_for_2", "@@ 1 2 ", 2, false},
    {"any_space_for_7", "@@ @@ ", 7, false},
    {"five_tab_for_5", "@@ 5\t", 5, false},      // a tab is no separator
    {"dollar_five_for_5", "@@ $5", 5, false},       // selectors are text, not numbers
    {"plus_five_for_5", "@@ +5", 5, false},
    {"two_five_for_255", "@@ 25", 255, true},
};

// One text file that tells the sections apart, for the selector table.
using SelectorTest = table::Of<SectionTest, SelectorCase>;

TEST_P(SelectorTest, Rule)
{
    const SelectorCase &c = GetParam();
    UserFileWithLanguage(static_cast<unsigned char>(c.Number - 1));
    Write("PG.TXT", CrLf({"@@ none", "not this", c.Header, "selected", "@@ @@", "fallback"}));
    EXPECT_RUN(RunRecord("0"), CrLf({c.Selects ? "selected" : "fallback"}), 0);
}

INSTANTIATE_TEST_SUITE_P(Section, SelectorTest, ::testing::ValuesIn(SelectorCases), table::RowName());

TEST_F(SectionTest, OnlyTheFirstMatchingSectionIsWrittenUpToTheNextHeader)
{
    UserFileWithLanguage(4);  // number 5
    Write("PG.TXT", CrLf({"before any header", "@@ 7", "seven", "@@ 5 6", "five", "", "  @@ indented",
                          "@@ @@", "every", "@@ 5", "second five"}));
    EXPECT_RUN(RunRecord("0"), CrLf({"five", "", "  @@ indented"}), 0);
}

TEST_F(SectionTest, NothingSelectedWritesNothing)
{
    UserFileWithLanguage(4);
    Write("PG.TXT", CrLf({"body before any header", "@@ 1", "one", "@@ 7"}));
    EXPECT_RUN(RunRecord("0"), "", 0);
    Write("PG.TXT", "");
    EXPECT_RUN(RunRecord("0"), "", 0);
}

struct BoundaryCase : table::Row {
    std::string Text;
    std::string Output;
};

const std::vector<BoundaryCase> BoundaryCases = {
    {"header_directly_followed_by_a_header", CrLf({"@@ 1", "@@ 2", "two"}), ""},
    {"header_on_the_last_line", CrLf({"@@ 2", "two", "@@ 1"}), "\r\n"},
    {"header_without_line_end", "@@ 2\r\ntwo\r\n@@ 1", "\r\n"},
    {"header_before_Ctrl_Z", "@@ 1\r\n" + FileEndOfText + "after", "\r\n"},
    {"section_up_to_Ctrl_Z", "@@ 1\r\nA\r\nB" + FileEndOfText + "C\r\n", "A\r\nB\r\n"},
    {"last_line_without_line_end", "@@ 1\r\nA\r\nB", "A\r\nB\r\n"},
    {"empty_lines_kept", "@@ 1\r\n\r\nA\r\n\r\n", CrLf({"", "A", ""})},
    {"long_line_cut", "@@ 1\r\n" + std::string(300, 'w') + "\r\nend\r\n",
     CrLf({std::string(TextCut, 'w'), "end"})},
    {"LF_only_section_is_one_line", "@@ 1\r\nA\nB\n", "A\nB\n" + LineEnd},
    {"header_cut_at_255_last_selector_with_spaces", "@@ 1" + std::string(300, ' ') + "x\r\nA\r\n",
     ""},
    {"lines_of_254_255_and_256", "@@ 1\r\n" + std::string(254, 'a') + "\r\n" + std::string(255, 'b') + "\r" +
         std::string(256, 'c') + "\r\nend",
     std::string(254, 'a') + "\r\n" + std::string(255, 'b') + "\r\n" + std::string(255, 'c') + "\r\nend\r\n"},
    {"Ctrl_Z_at_a_line_start", "@@ 1\r\nA\r\n" + FileEndOfText + "B\r\n", "A\r\n"},
    {"Ctrl_Z_as_the_last_byte", "@@ 1\r\nA\r\n" + FileEndOfText, "A\r\n"},
    {"Ctrl_Z_in_the_header", "@@ 1" + FileEndOfText + "\r\nA\r\n", "\r\n"},
    {"Ctrl_Z_behind_the_section", "@@ 1\r\nA\r\n@@ 2\r\n" + FileEndOfText + "B\r\n", "A\r\n"},
    {"Ctrl_Z_in_a_line_before_the_header", "x" + FileEndOfText + "y\r\n@@ 1\r\nA\r\n", ""},
    {"Ctrl_Z_at_a_line_start_before_the_header", "x\r\n" + FileEndOfText + "@@ 1\r\nA\r\n", ""},
    {"Ctrl_Z_between_the_at_signs", "@" + FileEndOfText + "@ 1\r\nA\r\n", ""},
    {"Ctrl_Z_behind_an_at_sign_in_a_line", "x@" + FileEndOfText + "\r\n@@ 1\r\nA\r\n", ""},
    {"Ctrl_Z_behind_a_header_that_does_not_select", "@@ 2\r\nB\r\n" + FileEndOfText + "@@ 1\r\nA\r\n", ""},
    {"Ctrl_Z_in_the_last_line_before_the_header", "x\r\ny" + FileEndOfText + "\r\n@@ 1\r\nA\r\n", ""},
};

using SectionBoundaryTest = table::Of<SectionTest, BoundaryCase>;

TEST_P(SectionBoundaryTest, EndsTheSection)
{
    const BoundaryCase &c = GetParam();
    UserFileWithLanguage(0);
    Write("PG.TXT", c.Text);
    EXPECT_RUN(RunRecord("0"), c.Output, 0);
}

INSTANTIATE_TEST_SUITE_P(Section, SectionBoundaryTest, ::testing::ValuesIn(BoundaryCases), table::RowName());

TEST_F(SectionTest, EndOptionChoosesTheStatus)
{
    UserFileWithLanguage(0);
    Write("PG.TXT", CrLf({"@@ 1", "one"}));
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "1"));
    EXPECT_RUN(RunRecord("0"), CrLf({"one"}), 2);
    Write("PG.TXT", "");
    EXPECT_RUN(RunRecord("0"), "", 2);
}

struct RecordCase : table::Row {
    std::string Record;
    std::string Output;
};

const std::vector<RecordCase> RecordCases = {
    {"record_0", "0", "one"},
    {"record_1", "1", "two"},
    {"record_2", "2", "zero"},       // byte 255 + 1 is 0
    {"leading_zeros", "00002", "zero"},
    {"hex", "$1", "two"},
    {"no_number", "x", "one"},        // no number reads record 0
};

using RecordNumberTest = table::Of<SectionTest, RecordCase>;

TEST_P(RecordNumberTest, ChoosesTheRecord)
{
    const RecordCase &c = GetParam();
    Write("INF.SYS", UserRecord("I7AAA", 0) + UserRecord("I7BBB", 1) + UserRecord("I7CCC", 255));
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 0", "zero"}));
    EXPECT_RUN(RunRecord(c.Record), CrLf({c.Output}), 0);
}

INSTANTIATE_TEST_SUITE_P(Section, RecordNumberTest, ::testing::ValuesIn(RecordCases), table::RowName());

TEST_F(SectionTest, RecordBeyondTheFileOrNegativeEndsWithStatus100)
{
    Write("INF.SYS", UserRecord("I7AAA", 0) + UserRecord("I7BBB", 1) + std::string(359, '\0'));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    const std::string ShortRecord = Report(100, 4, 3);
    // 65536 is no other name of record 0: record numbers do not wrap.
    // The lowest 32-bit number too: its record lies before the file, however
    // the offset is computed.
    for (std::string record : {"2", "3", "32767", "32768", "65535", "65536", "-1", "-32768", "-2147483648",
                               "-2147483647", "2147483647"}) {
        SCOPED_TRACE(record);
        EXPECT_RUN(RunRecord(record), ShortRecord, 100);
    }
    Write("INF.SYS", "");
    EXPECT_RUN(RunRecord("0"), ShortRecord, 100);
}

TEST_F(SectionTest, RecordNumbersBeyond16BitsReadTheirRecords)
{
    // A sparse file of 100,001 records; only those read hold a caller.
    const std::string path = InFolder("INF.SYS");
    WriteFile(path, "");
    std::filesystem::resize_file(path, 100001 * 360);
    struct Placed {
        long Number;
        std::string Call;
        unsigned char Language;
    };
    const std::vector<Placed> placed = {{1, "I7ONE", 1}, {65537, "I7BIG", 2}, {100000, "I7TOP", 3}};
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const Placed &p : placed) {
        std::string record = UserRecord(p.Call, p.Language);
        file.seekp(p.Number * 360);
        file.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    file.close();
    ASSERT_FALSE(file.fail());
    Write("PG.TXT", CrLf({"@@ 1", "first", "@@ 2", "second", "@@ 3", "third", "@@ 4", "fourth"}));
    EXPECT_RUN(RunRecord("1", "I7ONE-1"), CrLf({"second"}), 0);
    EXPECT_RUN(RunRecord("65537", "I7BIG-1"), CrLf({"third"}), 0);
    EXPECT_RUN(RunRecord("100000", "I7TOP-1"), CrLf({"fourth"}), 0);
    EXPECT_RUN(RunRecord("100001", "I7TOP-1"), Report(100, 4, 3), 100);
}

TEST_F(SectionTest, LongSystemDirIsNotCut)
{
    // A folder line of 250 characters: with INF.SYS behind it the name is
    // 257 long, and its first 255 would name the decoy INF.S.
    std::string folder = Folder() + std::string(250 - Folder().size() - 1, 's') + "/";
    ASSERT_EQ(folder.size(), 250u);
    MakeFolder(folder.substr(Folder().size()));
    WriteFile(folder + "INF.SYS", UserRecord("I7ABC", 1));
    WriteFile(folder + "INF.S", UserRecord("I7ABC", 0));
    Write("PG.CFG", ConfigText(folder, "./", "1", "0"));
    Write("PG.TXT", CrLf({"@@ 1", "decoy", "@@ 2", "real"}));
    EXPECT_RUN(RunRecord("0"), CrLf({"real"}), 0);
}

TEST_F(SectionTest, UserFileThatCannotBeOpenedGivesItsMessage)
{
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    EXPECT_RUN(RunRecord("0"), NoUserFile, 0);
    // SystemDir without its closing "/" runs into the file name.
    Write("PG.CFG", ConfigText(Folder() + "sys", "./", "1", "0"));
    Write("sysINF.SYS", UserRecord("I7ABC", 0));
    EXPECT_RUN(RunRecord("0"), CrLf({"any"}), 0);
    MakeFolder("dir");
    MakeFolder("dir/INF.SYS");
    Write("PG.CFG", ConfigText(Folder() + "dir/", "./", "1", "0"));
    EXPECT_RUN(RunRecord("0"), NoUserFile, 0);
    Write("PG.CFG", ConfigText(Folder() + "missing/", "./", "1", "0"));
    EXPECT_RUN(RunRecord("0"), NoUserFile, 0);
    // A NUL byte in the folder line names no file: the name is not cut at
    // it, which would open the INF.SYS in front of it.
    Write("INF.SYS", UserRecord("I7ABC", 0));
    Write("PG.CFG", ConfigText(Folder() + std::string("INF.SYS\0", 8), "./", "1", "0"));
    EXPECT_RUN(RunRecord("0"), NoUserFile, 0);
}

TEST_F(SectionTest, LowerCaseUserFileAsTheBbsKeepsIt)
{
    Write("inf.sys", UserRecord("I7ABC", 1));
    Write("PG.TXT", CrLf({"@@ 2", "two"}));
    EXPECT_RUN(RunRecord("0"), CrLf({"two"}), 0);
}

TEST_F(SectionTest, MissingSectionTextIsARuntimeError)
{
    UserFileWithLanguage(0);
    EXPECT_RUN(RunRecord("0"), Report(2, 3, 1), 2);
    MakeFolder("PG.TXT");
    EXPECT_RUN(RunRecord("0"), Report(5, 3, 1), 5);
}

struct WideCase : table::Row {
    std::string Call;
    std::string Record;
    std::string Output;
};

const std::vector<WideCase> WideCases = {
    {"record_1", "I7BBB-1", "1", "three"},
    {"record_2_lower_case_call", "i7ccc-0", "2", "four"},
    // Record 0 fits both layouts; 1140 bytes is a multiple of 380 only.
    {"record_0_fits_both", "I7AAA-2", "0", "two"},
    // Not the caller's own record: the 360 layout holds.
    {"not_the_callers_record", "I7ZZZ-1", "1", "one"},
};

using WideLayoutTest = table::Of<SectionTest, WideCase>;

TEST_P(WideLayoutTest, IsFoundFromTheCallersOwnRecord)
{
    const WideCase &c = GetParam();
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 3", "three", "@@ 4", "four"}));
    // A 64-bit BBS's file: records of 380 bytes, the language at 109.
    std::string wide = UserRecord("I7AAA", 1, 380) + UserRecord("I7BBB", 2, 380) + UserRecord("I7CCC", 3, 380);
    Write("INF.SYS", wide);
    EXPECT_RUN(Run({c.Call, "5", "0", c.Record}), CrLf({c.Output}), 0);
}

INSTANTIATE_TEST_SUITE_P(Section, WideLayoutTest, ::testing::ValuesIn(WideCases), table::RowName());

TEST_F(SectionTest, SpecifiedLayoutKeptWhenItFits)
{
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 3", "three", "@@ 4", "four", "@@ 5", "five"}));
    // 19 records of 360 bytes are 6840 bytes, a multiple of 380 too: record 0
    // matches in both layouts, and the size fits 360, so 360 holds.
    std::string narrow;
    for (int i = 0; i < 19; ++i)
        narrow += UserRecord("I7N" + std::to_string(i), static_cast<unsigned char>(i % 4));
    narrow[109] = 3;  // what the 380 layout would read as record 0's language
    Write("INF.SYS", narrow);
    EXPECT_RUN(Run({"I7N0-1", "5", "0", "0"}), CrLf({"one"}), 0);
    EXPECT_RUN(Run({"I7N2-1", "5", "0", "2"}), CrLf({"three"}), 0);
    // The caller's own 360-byte record matches: 360 holds whatever the
    // 380-byte one says.
    EXPECT_RUN(Run({"I7N5-1", "5", "0", "5"}), CrLf({"two"}), 0);
    // An empty key (argument 1 starting with "-") matches no record.
    EXPECT_RUN(Run({"-1", "5", "0", "1"}), CrLf({"two"}), 0);
}

struct LayoutCase : table::Row {
    std::size_t Records;  // of 380 bytes, W0, W1, ... with the languages 1, 2, 3, 4, 1, ...
    std::size_t Size;     // of the file: the records cut there, or zeros behind them
    std::string Record;
    std::string Output;   // "100": the run ends with the short record report
};

const std::vector<LayoutCase> LayoutCases = {
    // Records far into the file: the two layouts' records lie apart.
    {"wide_185", 187, 187 * 380, "185", "three"},
    {"wide_186", 187, 187 * 380, "186", "four"},
    // The 380-byte record one byte short: no record of the caller's, so 360
    // holds, and the byte 93 of the 360-byte record there is 0.
    {"wide_1_one_byte_short", 2, 2 * 380 - 1, "1", "one"},
    {"wide_186_one_byte_short", 187, 187 * 380 - 1, "186", "one"},
    {"wide_185_in_a_file_one_byte_short", 187, 187 * 380 - 1, "185", "three"},
    // The 360-byte record whole to the file's last byte, or one byte short.
    {"narrow_record_1_ends_the_file", 2, 2 * 360, "1", "one"},
    {"narrow_record_1_one_byte_short", 2, 2 * 360 - 1, "1", "100"},
    {"narrow_record_185_ends_the_file", 176, 186 * 360, "185", "one"},
    {"narrow_record_185_one_byte_short", 176, 186 * 360 - 1, "185", "100"},
    {"narrow_record_186_ends_the_file", 177, 187 * 360, "186", "one"},
    {"narrow_record_186_one_byte_short", 177, 187 * 360 - 1, "186", "100"},
};

using LayoutTest = table::Of<SectionTest, LayoutCase>;

TEST_P(LayoutTest, ReadsBothRecordsAsTheirSizesAllow)
{
    const LayoutCase &c = GetParam();
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 3", "three", "@@ 4", "four", "@@ 5", "five"}));
    std::string file;
    for (std::size_t i = 0; i < c.Records; ++i)
        file += UserRecord("W" + std::to_string(i), static_cast<unsigned char>(i % 4 + 1), 380);
    file.resize(c.Size, '\0');
    Write("INF.SYS", file);
    if (c.Output == "100")
        EXPECT_RUN(Run({"W" + c.Record + "-1", "5", "0", c.Record}), Report(100, 4, 3), 100);
    else
        EXPECT_RUN(Run({"W" + c.Record + "-1", "5", "0", c.Record}), CrLf({c.Output}), 0);
}

INSTANTIATE_TEST_SUITE_P(Section, LayoutTest, ::testing::ValuesIn(LayoutCases), table::RowName());

TEST_F(SectionTest, LargeTextFindsTheSectionAtItsEnd)
{
    UserFileWithLanguage(8);  // number 9
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "@@ 1 2 3\r\nsome body line " + std::to_string(i) + "\r\n";
    text += "@@ 9\r\nlast\r\n";
    Write("PG.TXT", text);
    EXPECT_RUN(RunRecord("0"), CrLf({"last"}), 0);
}

// The section display written as plainly as it can be, on std::string: the
// DOS line rules, the header rule and the read-before-end rule.
struct PlainTextReader {
    const std::string &Text;
    std::size_t At = 0;

    bool AtEnd() const { return At >= Text.size() || Text[At] == FileEndOfText[0]; }

    std::string Line()
    {
        std::string line;
        while (At < Text.size() && Text[At] != '\r' && Text[At] != FileEndOfText[0]) {
            if (line.size() < static_cast<std::size_t>(TextCut))
                line += Text[At];
            ++At;
        }
        if (At < Text.size() && Text[At] == '\r' && ++At < Text.size() && Text[At] == '\n')
            ++At;
        return line;
    }
};

bool PlainHeaderSelects(const std::string &line, const std::string &digits)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && (i == 0 || line[i - 1] == ' '))
            starts.push_back(i);
    for (std::size_t w = 1; w < starts.size(); ++w) {
        std::size_t end = w + 1 < starts.size() ? line.find(' ', starts[w]) : line.size();
        std::string selector = line.substr(starts[w], end - starts[w]);
        bool prefix = selector.size() <= digits.size() && digits.compare(0, selector.size(), selector) == 0;
        if ((w == 1 && selector == "@@") || prefix)
            return true;
    }
    return false;
}

std::string PlainSection(const std::string &text, int number)
{
    PlainTextReader reader{text};
    std::string digits = std::to_string(number);
    std::string out;
    while (!reader.AtEnd()) {
        std::string line = reader.Line();
        if (line.compare(0, 2, "@@") != 0 || !PlainHeaderSelects(line, digits))
            continue;
        do {
            line = reader.Line();
            if (line.compare(0, 2, "@@") == 0)
                break;
            out += line + "\r\n";
        } while (!reader.AtEnd());
        break;
    }
    return out;
}

TEST_F(SectionTest, AgreesWithThePlainDisplayOnLargeRandomTexts)
{
    // Texts of several hundred kilobytes, so that lines, headers and line
    // ends fall across the reader's buffer boundaries at every offset.
    std::mt19937 random(1222);
    const std::vector<std::string> headers = {
        "@@ 1", "@@ 12", "@@ 2 1", "@@ 3 @@", "@@ @@", "@@ @@ ", "@@", "@@x 1", "@@1", " @@ 1", "@", "@ @@ 1",
        "x@@ 1", "@@ 1 ", std::string(300, 'L') + "@@ 1", "\n@@ 1", "@\r@@ 1", "\r@@ 1", "\r@@ @@",
        "\r\n\r@@ 2 1", "\r\r@@ 13"};
    const std::vector<std::string> ends = {"\r\n", "\r\n", "\r\n", "\r", "\n", "\r\n\n", "\r\r\n"};
    for (int round = 0; round < 40; ++round) {
        std::string text;
        std::size_t size = 100000 + random() % 400000;
        // Headers close together, or so rare that the first selecting one
        // lies buffers deep.
        unsigned rarity = round % 2 == 0 ? 40 : 4000;
        for (int n = 0; text.size() < size; ++n) {
            // Mostly body lines, each its own, so that every section differs.
            std::string piece = random() % rarity == 0 ? headers[random() % headers.size()]
                                : random() % 4 == 0 ? std::string()
                                                    : "b" + std::to_string(n);
            text += piece + ends[random() % ends.size()];
        }
        for (std::string header : {"@@ 1\r\n", "@@ 2\r\n", "@@ 255\r\n", "@@ @@\r\n"})
            text += header + "tail " + header;
        if (round % 5 == 0)
            text.insert(random() % text.size(), FileEndOfText);
        int number = std::vector<int>{1, 2, 12, 13, 255, 0}[random() % 6];
        SCOPED_TRACE("round " + std::to_string(round) + " number " + std::to_string(number));
        Write("INF.SYS", UserRecord("I7ABC", static_cast<unsigned char>(number - 1)));
        Write("PG.TXT", text);
        RunResult result = RunRecord("0");
        ASSERT_EQ(result.Status, 0);
        ASSERT_EQ(result.Output, PlainSection(text, number));
    }
}

TEST_F(SectionTest, SectionsAcrossTheEndOfTheReadBuffer)
{
    // Each piece placed at every offset around the end of the first 128 KiB
    // read, behind lines that lie before it, so that every one of its bytes
    // is once the last of the buffer and once the first of the next.
    const std::size_t bufferEnd = 128 * 1024;
    const std::vector<std::string> pieces = {
        "@@ 1\r\none\r\ntwo\r\n@@ 2\r\nnot\r\n",
        "@@ 2\r\nB\r\n@@ 1\r\nA\rB\r\r\n\r\nC\r\n@@",
        "@@ 1\r\nA\r\nB" + FileEndOfText + "C\r\n",
        "@@ 2\r\nB" + FileEndOfText + "C\r\n@@ 1\r\nA\r\n",
        "@x@\r\n@@ 1\r\n" + FileEndOfText,
        "@@ 1\r\nlast",
        "@@ 1\r\n" + std::string(255, 'w') + "\r\n" + std::string(256, 'v') + "\r\nend\r\n",
    };
    UserFileWithLanguage(0);
    for (const std::string &piece : pieces) {
        for (std::size_t before = bufferEnd - piece.size() - 1; before <= bufferEnd + 1; ++before) {
            // Lines of ten bytes, the last one shorter, or a CR alone.
            std::string text;
            while (text.size() + 10 <= before)
                text += "ffffffff\r\n";
            std::size_t rest = before - text.size();
            text += rest == 0 ? "" : rest == 1 ? "\r" : std::string(rest - 2, 'f') + "\r\n";
            text += piece;
            Write("PG.TXT", text);
            RunResult result = RunRecord("0");
            ASSERT_EQ(result.Status, 0) << before;
            ASSERT_EQ(result.Output, PlainSection(text, 1)) << before << " " << piece;
        }
    }
}

TEST_F(SectionTest, HeadersAcrossReadBoundaries)
{
    // A header line, and the line end in front of it, placed at every
    // offset around each power of two from 4 KiB to 512 KiB, where a read
    // through any buffer of such a size ends.
    UserFileWithLanguage(0);
    for (std::size_t boundary = 4096; boundary <= 512 * 1024; boundary *= 2) {
        for (int shift = -3; shift <= 2; ++shift) {
            for (std::string lineEnd : {"\r\n", "\r"}) {
                std::size_t lineEndAt = static_cast<std::size_t>(static_cast<long>(boundary) - 1 + shift);
                std::string text;
                while (text.size() + 10 <= lineEndAt)
                    text += "ffffffff\r\n";
                text += std::string(lineEndAt - text.size(), 'f');
                text += lineEnd + "@@ 1\r\nhit\r\n@@ @@\r\nmissed\r\n";
                SCOPED_TRACE(std::to_string(boundary) + " " + std::to_string(shift) + " " +
                             std::to_string(lineEnd.size()));
                Write("PG.TXT", text);
                ASSERT_EQ(RunRecord("0").Output, "hit\r\n");
            }
        }
    }
}

}  // namespace
