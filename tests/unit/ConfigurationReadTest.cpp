// The configuration reader takes its lines through the text reader, and the
// read for one caller fills only the caller's slots. Each row is read with
// its lines at every place of the first 64 bytes and across the end of the
// read buffer, once whole (held against the plain model) and once for the
// caller (held against the whole read).
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ConfigurationModel.h"
#include "ExceptionLines.h"
#include "Table.h"
#include "TestText.h"
#include "config/Configuration.h"
#include "config/Messages.h"
#include "platform/Arguments.h"
#include "platform/TextFile.h"

namespace {

struct Case : table::Row {
    std::string File;  // behind the lines put in front of it
    std::string Caller;
};

std::string X(std::size_t n)
{
    return std::string(n, 'x');
}

const std::string Values = "./\r\n./\r\n2\r\n0\r\n";

// The value lines, the exception lines given (each closed by CR LF) and
// the terminator.
std::string Section(const std::vector<std::string> &lines)
{
    std::string file = Values;
    for (const std::string &line : lines)
        file += line + "\r\n";
    return file + "-----\r\n";
}

// Other callers' lines, the first of which holds a Ctrl-Z at byte at of the
// row's text (24 or more): with nothing in front, the edges of the read
// buffer's blocks of 16 lie at multiples of 16 of it, and the
// buffer's end lies right behind the Ctrl-Z when at + 1 is a multiple of 3.
std::string CtrlZAt(std::size_t at)
{
    return Values + "DL1AA 1 0 " + X(at - Values.size() - 10) + "\x1a" "b\r\nDL2BB 1 0 c\r\nI7ABC 1 0 d\r\n-----\r\n";
}

std::vector<std::string> Before(const std::string &line, std::vector<std::string> lines)
{
    lines.insert(lines.begin(), line);
    return lines;
}

const Case Cases[] = {
    {{"callers_line_among_others"}, Section(With(Others(5), "I7ABC 1 0 yours")), "I7ABC"},
    {{"lines_that_begin_as_the_key_does"}, Section({"I7ABD 1 0 a", "i7abx 1 0 b", "I7AB 1 0 c", "I 1 0 d", "I7ABC 1 0 e"}),
     "I7ABC"},
    {{"word_longer_than_six_cut_to_the_key"}, Section({"IK7ABCD 1 0 a", "IK7ABC 1 0 b"}), "IK7ABC"},
    {{"word_of_the_key_and_more"}, Section({"I7ABCD 1 0 a", "I7ABC 1 0 b"}), "I7ABC"},
    {{"last_word_with_spaces_behind"}, Section({"I7ABC  ", "I7ABC"}), "I7ABC"},
    {{"leading_spaces"}, Section({"   I7ABC 1 0 a", "      ", "  DL1AA 1 0 b", " i7abc 2 0 c"}), "I7ABC"},
    {{"empty_lines"}, Section({"", "", "I7ABC 1 0 a", ""}), "I7ABC"},
    {{"comment_line_before_the_first_exception_line"}, Values + "# CALL ACTION\r\n#\r\nI7ABC 1 0 a\r\n#x 1 0\r\n-----\r\n",
     "I7ABC"},
    {{"comment_lines_before_the_values"}, "# one\r\n#\r\n" + Values + "I7ABC 1 0 a\r\n-----\r\n", "I7ABC"},
    {{"terminator_with_trailing_text"}, Values + "DL1AA 1 0 a\r\n------ end\r\nI7ABC 1 0 after\r\n", "I7ABC"},
    {{"dash_lines_that_are_no_terminator"}, Section({"-", "----", "- -----", " -----", "I7ABC 1 0 a"}), "I7ABC"},
    {{"dash_key"}, Section({"-1AA 1 0 a", "--", "-1AAB 1 0 b"}), "-1AA"},
    {{"terminator_missing"}, Values + "DL1AA 1 0 a\r\nI7ABC 1 0 b\r\n", "I7ABC"},
    {{"twenty_lines"}, Section(With(Others(ExceptionCapacity - 1), "I7ABC 1 0 twenty")), "I7ABC"},
    {{"twenty_one_lines"}, Section(With(Others(ExceptionCapacity), "I7ABC 1 0 21")), "I7ABC"},
    {{"twenty_one_lines_the_caller_first"}, Section(Before("I7ABC 1 0 first", Others(ExceptionCapacity))), "I7ABC"},
    {{"lines_of_254_255_256"}, Section({"I7ABC 1 0 " + X(244), "I7ABC 2 0 " + X(245), "I7ABC 3 0 " + X(246), "DL1AA"}),
     "I7ABC"},
    {{"other_lines_of_254_255_256"},
     Section({"DL1AA 1 0 " + X(244), "DL1AA 2 0 " + X(245), "DL1AA 3 0 " + X(246), "I7ABC 1 0 a"}), "I7ABC"},
    {{"word_cut_at_255"}, Section({std::string(252, ' ') + "I7ABCDEF", std::string(250, ' ') + "I7ABC", "I7ABC 1 0 a"}),
     "I7ABC"},
    {{"long_line_then_the_caller"}, Section({"DL1AA 1 0 " + X(600), "I7ABC 1 0 a"}), "I7ABC"},
    {{"value_lines_of_255_and_256"}, X(255) + "\r\n" + X(256) + "\r\n2\r\n0\r\nI7ABC 1 0 a\r\n-----\r\n", "I7ABC"},
    {{"CR_alone"}, Values + "DL1AA 1 0 a\rI7ABC 1 0 b\r\r-----\r", "I7ABC"},
    {{"CR_LF_and_CR_alone_mixed"}, Values + "DL1AA\r\n\rI7ABC 1 0 b\r\n\r\n\r-----", "I7ABC"},
    {{"LF_alone_inside_a_line"}, Section({"DL1AA 1 0 a\nI7ABC 1 0 b", "\nI7ABC 1 0 c", "I7ABC\n 1 0 d"}), "I7ABC"},
    {{"LF_CR"}, Values + "DL1AA\n\rI7ABC 1 0 b\n\r-----\r\n", "I7ABC"},
    {{"Ctrl_Z_inside_a_line"}, Section({"DL1AA 1 0 a\x1a" "b", "I7ABC 1 0 c"}), "I7ABC"},
    {{"Ctrl_Z_at_a_line_start"}, Section({"DL1AA 1 0 a", "\x1aI7ABC 1 0 c"}), "I7ABC"},
    {{"Ctrl_Z_in_the_callers_line"}, Section({"I7ABC 1 0 a\x1a"}), "I7ABC"},
    {{"Ctrl_Z_in_a_value_line"}, "./\r\n./\x1a\r\n2\r\n0\r\n-----\r\n", "I7ABC"},
    {{"Ctrl_Z_in_a_line_passed_over"}, Section({"DL1AA 1 0 a", "DL2BB 1 0 b\x1a" "c", "F1CCC 1 0 d", "I7ABC 1 0 e"}),
     "I7ABC"},
    {{"Ctrl_Z_right_behind_a_CR"}, Values + "DL1AA 1 0 a\r\x1a\nI7ABC 1 0 b\r\n-----\r\n", "I7ABC"},
    {{"Ctrl_Z_right_behind_a_CR_of_the_callers_line"}, Values + "DL1AA 1 0 a\r\nI7ABC 1 0 b\r\x1a-----\r\n", "I7ABC"},
    {{"Ctrl_Z_at_a_blocks_last_byte"}, CtrlZAt(47), "I7ABC"},
    {{"Ctrl_Z_at_a_blocks_first_byte"}, CtrlZAt(48), "I7ABC"},
    {{"Ctrl_Z_as_the_buffers_last_byte"}, CtrlZAt(62), "I7ABC"},
    {{"Ctrl_Z_at_a_windows_last_byte"}, CtrlZAt(63), "I7ABC"},
    {{"Ctrl_Z_at_a_windows_first_byte"}, CtrlZAt(64), "I7ABC"},
    {{"Ctrl_Z_as_the_files_last_byte"}, Section({"DL1AA 1 0 a", "I7ABC 1 0 b"}) + "\x1a", "I7ABC"},
    {{"Ctrl_Z_behind_a_line_end_at_the_files_end"}, Values + "I7ABC 1 0 a\r\n\x1a", "I7ABC"},
    {{"bad_run_mode"}, "./\r\n./\r\n3\r\n0\r\n-----\r\n", "I7ABC"},
    {{"empty_file"}, "", "I7ABC"},
    {{"no_line_end_at_the_end"}, Values + "I7ABC 1 0 a\r\n-----", "I7ABC"},
    {{"key_of_one"}, Section({"K 1 0 a", "KK 1 0 b", "k", "K1 1 0 c"}), "K"},
    {{"digit_key"}, Section({"9A1RR 1 0 a", "9a1rr 2 0 b", "9A1R 1 0 c"}), "9A1RR"},
    {{"empty_key"}, Section({"I7ABC 1 0 a", "", "  "}), ""},
};

std::string Front(std::size_t size)
{
    std::string front;
    while (front.size() + 64 + 3 <= size)
        front += "#" + X(61) + "\r\n";
    if (front.size() < size)
        front += "#" + X(size - front.size() - 3) + "\r\n";
    return front;
}

// The message as the program writes it, lines closed by CR LF (none when
// the file is accepted, and the program writes no message).
std::string MessageText(const ConfigurationResult &result)
{
    std::string text;
    if (result.Message == MessageNone)
        return text;
    for (int n = 1; n <= MessageLineCount(result.Message); ++n)
        text += S(MessageLine(result.Message, result.Value, n)) + "\r\n";
    return text;
}

// Each row reads PG.CFG in a folder of its own, since the rows, and other
// copies of the suite, may run side by side.
class ConfigurationReadTest : public table::Of<::testing::Test, Case> {
protected:
    ConfigurationReadTest()
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char &c : name)
            if (c == '/')
                c = '-';
        // A name no other copy of the suite running at the same time takes.
        std::random_device random;
        do {
            folder = std::filesystem::temp_directory_path() /
                     ("bbspg-read-" + name + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(folder));
        own = (folder / "PG").string();
        KeepOwnPath(own.data(), own.size());
    }
    ~ConfigurationReadTest() override { std::filesystem::remove_all(folder); }

    void Write(const std::string &bytes)
    {
        std::ofstream out(folder / "PG.CFG", std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path folder;
    std::string own;  // kept where it lies, as argv[0] is
};

void ExpectSameAsModel(const std::string &file, const ConfigurationResult &result, const Settings &settings)
{
    model::Configuration model = model::ReadConfiguration(file);
    ASSERT_EQ(MessageText(result), model.Message);
    if (!model.Message.empty())
        return;
    EXPECT_EQ(S(settings.SystemDir), model.SystemDir);
    EXPECT_EQ(S(settings.SubProgramDir), model.SubProgramDir);
    EXPECT_EQ(settings.RunMode, model.RunMode);
    EXPECT_EQ(settings.EndOption, model.EndOption);
    for (std::size_t slot = 0; slot < ExceptionCapacity; ++slot) {
        model::Entry expected = slot < model.Entries.size() ? model.Entries[slot] : model::Entry{};
        const ExceptionEntry &entry = settings.ExceptionTable[slot];
        EXPECT_EQ(S(entry.Call), expected.Call) << "slot " << slot;
        EXPECT_EQ(entry.Action, expected.Action) << "slot " << slot;
        EXPECT_EQ(entry.EndOption, expected.EndOption) << "slot " << slot;
        EXPECT_EQ(S(entry.Text), expected.Text) << "slot " << slot;
    }
}

// The caller's read: the same outcome and line, the same values, the
// caller's slots whole and the others empty.
void ExpectCallersPart(const Text255 &caller, const ConfigurationResult &whole, const Settings &all,
                       const ConfigurationResult &result, const Settings &settings)
{
    ASSERT_EQ(result.Message, whole.Message);
    ASSERT_EQ(result.Value, whole.Value);
    ASSERT_EQ(result.Line, whole.Line);
    if (whole.Message != MessageNone)
        return;
    EXPECT_EQ(S(settings.SystemDir), S(all.SystemDir));
    EXPECT_EQ(S(settings.SubProgramDir), S(all.SubProgramDir));
    EXPECT_EQ(settings.RunMode, all.RunMode);
    EXPECT_EQ(settings.EndOption, all.EndOption);
    for (std::size_t slot = 0; slot < ExceptionCapacity; ++slot) {
        const ExceptionEntry &entry = settings.ExceptionTable[slot];
        const ExceptionEntry &expected = all.ExceptionTable[slot];
        bool callers = TextEquals(expected.Call, caller);
        EXPECT_EQ(S(entry.Call), callers ? S(expected.Call) : "") << "slot " << slot;
        EXPECT_EQ(entry.Action, callers ? expected.Action : 0) << "slot " << slot;
        EXPECT_EQ(entry.EndOption, callers ? expected.EndOption : 0) << "slot " << slot;
        EXPECT_EQ(S(entry.Text), callers ? S(expected.Text) : "") << "slot " << slot;
    }
}

TEST_P(ConfigurationReadTest, CallersReadGivesWhatTheWholeReadGives)
{
    const Case &c = GetParam();
    Text255 caller = T(c.Caller);
    // Every place of the first 64 bytes in front, then the read buffer's end
    // at every third byte of the row's text.
    std::vector<std::size_t> fronts = {0};
    for (std::size_t n = 3; n <= 3 + 64; ++n)
        fronts.push_back(n);
    for (std::size_t at = 0; at <= c.File.size() + 1; at += 3)
        fronts.push_back(TextBufferSize - at);
    static Settings all;
    static Settings settings;
    for (std::size_t front : fronts) {
        SCOPED_TRACE("front " + std::to_string(front));
        std::string file = Front(front) + c.File;
        Write(file);
        all = Settings{};
        ConfigurationResult whole = LoadConfiguration(all);
        ExpectSameAsModel(file, whole, all);
        settings = Settings{};
        ConfigurationResult result = LoadConfiguration(settings, nullptr, &caller);
        ExpectCallersPart(caller, whole, all, result, settings);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Configuration, ConfigurationReadTest, ::testing::ValuesIn(Cases), table::RowName());

}  // namespace
