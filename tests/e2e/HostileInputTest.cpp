// Hostile file content and arguments end to end: NUL and 0xFF bytes, lines
// and files far over every limit, numbers at and beyond their limits, and
// command lines of control characters and thousands of words.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Fixtures.h"
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

namespace {

// Feeds the program oversized, binary and out-of-range input and compares its whole output and
// exit status with fixed expectations. Three tables drive parameterised tests, for file contents,
// run-mode numbers and record numbers; a plain test covers command lines. Each test writes its
// configuration and data files into the fixture's folder before it starts the program, because the
// run reads them from there. The tables are built during static initialisation, so the strings
// they use stand above them.
class HostileInputTest : public ProgramTest {};

// Config replaces the whole configuration, but RunMode must still be filled in, since it also
// selects the file that receives File.
struct FileContentCase : table::Row {
    std::string RunMode;
    std::string Config;   // empty: the usual one
    std::string File;     // the command file (RunMode 2) or section text (RunMode 1)
    std::string Output;
    int Status;
};

const std::string LongLine(100000, 'L');
// The explicit length of 7 keeps the bytes after the NUL; without it the string would end after
// "A".
const std::string NulAndFf("A\0B\xff\xfe\r\n", 7);

// Four value lines, then 10,000 exception lines "X0 1 0 text" to "X9999 1 0 text", then the
// closing dashes. The matching row expects TooMany with status 0, not a relay.
std::string TenThousandExceptions()
{
    std::string tenThousand = CrLf({"./", "./", "2", "0"});
    for (int i = 0; i < 10000; ++i)
        tenThousand += "X" + std::to_string(i) + " 1 0 text\r\n";
    return tenThousand + "-----\r\n";
}

const std::vector<FileContentCase> FileContentCases = {
    {"NUL_and_0xFF_in_the_command_file", "2", "", NulAndFf, NulAndFf, 3},
    {"NUL_and_0xFF_in_a_section", "1", "", "@@ 1\r\n" + NulAndFf, NulAndFf, 0},
    {"NUL_in_a_header_line", "1", "", std::string("@@ \0" "1\r\nX\r\n@@ 1\r\nY\r\n", 19), CrLf({"Y"}), 0},
    {"line_of_100_000_characters_in_the_command_file", "2", "", LongLine + "\r\nnext\r\n",
     CrLf({LongLine.substr(0, TextCut), "next"}), 3},
    {"line_of_100_000_characters_in_a_section", "1", "", "@@ 1\r\n" + LongLine + "\r\nnext\r\n",
     CrLf({LongLine.substr(0, TextCut), "next"}), 0},
    {"header_of_100_000_characters", "1", "", "@@ " + LongLine + " 1\r\nX\r\n@@ 1\r\nY\r\n",
     CrLf({"Y"}), 0},
    {"command_file_of_100_000_characters_and_no_line_end", "2", "", LongLine,
     CrLf({LongLine.substr(0, TextCut)}), 3},
    {"section_text_of_only_Ctrl_Z", "1", "", FileEndOfText, "", 0},
    {"section_text_of_Ctrl_Z_bytes", "1", "", std::string(70000, '\x1a'), "", 0},
    {"configuration_of_only_Ctrl_Z", "2", FileEndOfText, CrLf({"CMD"}), RunModeMessage(0), 0},
    {"configuration_of_10_000_exception_lines", "2", TenThousandExceptions(), CrLf({"CMD"}), TooMany, 0},
    {"value_line_of_100_000_characters", "2", CrLf({LongLine, "./", "2", "0", "-----"}),
     CrLf({"CMD"}), CrLf({"CMD"}), 3},
    {"configuration_with_NUL_bytes_in_SystemDir", "1",
     ConfigText(std::string("./\0x/", 5), "./", "1", "0"), CrLf({"@@ 1", "X"}), NoUserFile, 0},
    {"configuration_of_0xFF_bytes", "2", std::string(1000, '\xff'), CrLf({"CMD"}), RunModeMessage(0), 0},
};

using HostileFileContentTest = table::Of<HostileInputTest, FileContentCase>;

TEST_P(HostileFileContentTest, GivesWhatTheRulesGive)
{
    const FileContentCase &c = GetParam();
    // The usual configuration needs Folder(), so it is made here and not in the static table,
    // where an empty Config stands for it.
    Write("PG.CFG", c.Config.empty() ? ConfigText(Folder(), Folder(), c.RunMode, "0") : c.Config);
    Write(c.RunMode == "2" ? "PG.CMD" : "PG.TXT", c.File);
    Write("INF.SYS", UserRecord("I7ABC", 0));
    EXPECT_RUN(RunQuickly({"I7ABC-1", "5", "0", "0"}), c.Output, c.Status);
}

INSTANTIATE_TEST_SUITE_P(HostileInput, HostileFileContentTest, ::testing::ValuesIn(FileContentCases),
                         table::RowName());

struct RunModeNumberCase : table::Row {
    std::string RunMode;
    std::string Output;
};

const std::string Relayed = CrLf({"CMD"});

// The number is cut to its low byte: 258 is 256 + 2 and gives 2, -254 becomes 65282 = 255 * 256 +
// 2 and also gives 2, 2147483647 gives 255. Text outside 32 bits counts as 0 instead of wrapping:
// $100000002 would otherwise give 2, and -2147483649 would give 255.
const std::vector<RunModeNumberCase> RunModeNumberCases = {
    {"two", "2", Relayed},
    {"d258", "258", Relayed},
    {"d65538", "65538", Relayed},        // wraps to 16 bits: 2
    {"minus_254", "-254", Relayed},         // 65282 modulo 256
    {"hex_low_16_bits_FF02", "$FFFFFF02", Relayed},    // 32 bits, low 16 bits $FF02
    {"hex_leading_zeros", "$0000000002", Relayed},  // leading zeros do not count
    {"int_max", "2147483647", RunModeMessage(255)},
    {"beyond_int_max", "2147483648", RunModeMessage(0)},
    {"int_min", "-2147483648", RunModeMessage(0)},
    {"below_int_min", "-2147483649", RunModeMessage(0)},
    {"hex_beyond_32_bits", "$100000002", RunModeMessage(0)},
    {"twenty_digits", "99999999999999999999", RunModeMessage(0)},
    {"plus", "+2", Relayed},
    {"two_plus_signs", "++2", RunModeMessage(0)},
};

using RunModeLimitTest = table::Of<HostileInputTest, RunModeNumberCase>;

TEST_P(RunModeLimitTest, AtAndBeyondItsLimits)
{
    const RunModeNumberCase &c = GetParam();
    Write("PG.CFG", ConfigText("./", "./", c.RunMode, "0"));
    Write("PG.CMD", Relayed);
    // Relayed is both the command file and the expected output, so equality with it marks the rows
    // that relay and end with status 3; a run-mode message ends with 0.
    EXPECT_RUN(RunQuickly(Caller), c.Output, c.Output == Relayed ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(HostileInput, RunModeLimitTest, ::testing::ValuesIn(RunModeNumberCases), table::RowName());

// Record numbers: 32 bits, no wrap, and a negative one or one beyond the 32
// bits reads no record.
struct RecordNumberCase : table::Row {
    std::string Number;
    std::string Output;
    int Status;
};

const std::vector<RecordNumberCase> RecordNumberCases = {
    {"record_1", "1", CrLf({"second"}), 0},
    {"record_2", "2", Report(100, 4, 3), 100},
    {"record_32767", "32767", Report(100, 4, 3), 100},
    {"record_32768", "32768", Report(100, 4, 3), 100},
    {"record_65535", "65535", Report(100, 4, 3), 100},
    {"record_65536", "65536", Report(100, 4, 3), 100},
    {"record_65537", "65537", Report(100, 4, 3), 100},
    {"hex_FFFF", "$FFFF", Report(100, 4, 3), 100},
    {"hex_10001", "$10001", Report(100, 4, 3), 100},
    {"minus_1", "-1", Report(100, 4, 3), 100},
    {"minus_65535", "-65535", Report(100, 4, 3), 100},
    {"hex_FFFFFFFF", "$FFFFFFFF", Report(100, 4, 3), 100},
    {"int_max", "2147483647", Report(100, 4, 3), 100},
    // A number that no 32 bits hold names no record: never record 0, another
    // caller's.
    {"beyond_int_max", "2147483648", Report(100, 4, 3), 100},
    {"beyond_2_to_the_32", "4294967297", Report(100, 4, 3), 100},
    {"below_int_min", "-2147483649", Report(100, 4, 3), 100},
    {"eleven_digits", "99999999999", Report(100, 4, 3), 100},
    {"hex_of_33_bits", "$100000001", Report(100, 4, 3), 100},
    {"hex_of_32_bits_behind_zeros", "$000000001", CrLf({"second"}), 0},
    {"int_min", "-2147483648", Report(100, 4, 3), 100},
    // What is no number at all reads record 0, as it always has.
    {"no_number", "12x", CrLf({"first"}), 0},
    {"digits_too_many_then_a_letter", "99999999999x", CrLf({"first"}), 0},
};

using RecordNumberLimitTest = table::Of<HostileInputTest, RecordNumberCase>;

TEST_P(RecordNumberLimitTest, AtAndBeyondItsLimits)
{
    const RecordNumberCase &r = GetParam();
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
    Write("PG.TXT", CrLf({"@@ 1", "first", "@@ 2", "second"}));
    // Record 0 leads to section 1 and record 1 to section 2. Row record_1 expects "second"
    // although the caller is I7ABC-1 and that record holds I7ABD, so the number alone picks the
    // record.
    Write("INF.SYS", UserRecord("I7ABC", 0) + UserRecord("I7ABD", 1));
    EXPECT_RUN(RunQuickly({"I7ABC-1", "5", "0", r.Number}), r.Output, r.Status);
}

INSTANTIATE_TEST_SUITE_P(HostileInput, RecordNumberLimitTest, ::testing::ValuesIn(RecordNumberCases), table::RowName());

TEST_F(HostileInputTest, HostileArguments)
{
    Write("PG.CFG", ConfigText("./", Folder(), "2", "0", {"IK7ABC 0 0 sub"}));
    Write("PG.CMD", CrLf({"[&1|&5]"}));
    SubProgram barred;
    barred.Print = SubProgram::Words::Barred;
    WriteSubProgram("sub", barred);

    // A callsign of 255 characters and more: the sub-program gets it as the
    // program keeps it (255 characters), and the other arguments behind it.
    std::string call255 = "IK7ABC-" + std::string(248, 'Z');
    EXPECT_RUN(RunQuickly({call255, "5", "0", "0"}), call255 + "|5|0|0|", 0);
    std::string call300 = "IK7ABC-" + std::string(293, 'Z');
    EXPECT_RUN(RunQuickly({call300, "5", "0", "0"}), call300.substr(0, TextCut) + "|5|0|0|", 0);

    // Five thousand words of 255 characters: nine are kept. Windows takes a
    // command line of at most 32,767 characters: a hundred words there.
    Write("PG.CMD", CrLf({"&1", "&5"}));
    std::vector<std::string> many = {"I7ABC-1", "5", "0", "0"};
    for (int i = 0; i < (OnWindows ? 100 : 5000); ++i)
        many.push_back(std::string(255, static_cast<char>('a' + i % 26)));
    EXPECT_RUN(RunQuickly(many), CrLf({many[4], many[8]}), 3);

    // Every control character separates, and a byte of 255 does not.
    Write("PG.CMD", CrLf({"[&1|&5]"}));
    std::string controls;
    for (int c = 1; c <= 32; ++c)
        controls += static_cast<char>(c);
    EXPECT_RUN(RunQuickly({controls + "I7ABC-1" + controls + "5 0 0" + controls + "\xff" + controls + "x\x7f"}),
               "[\xff|]\r\n", 3);
}

}  // namespace
