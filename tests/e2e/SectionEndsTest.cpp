// RunMode 1 end to end: section texts whose last bytes are the start of a
// header ("@") inside a line, with or without a line end, for a caller whose
// section is before them, among them, or none.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "RunCase.h"
#include "Table.h"

#include <string>

namespace {

struct Case : table::Row {
    std::string Text;
    unsigned char Language;  // the section number is one more
    std::string Output;
};

using SectionEndsTest = table::Of<ProgramTest, Case>;

TEST_P(SectionEndsTest, AtSignsAtTheEndOfTheText)
{
    const Case &c = GetParam();
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
    Write("PG.TXT", c.Text);
    Write("INF.SYS", UserRecord("I7ABC", c.Language));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}), c.Output, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Section, SectionEndsTest,
    ::testing::Values(
        Case{{"no_section_the_last_byte_an_at_sign_in_a_line"}, CrLf({"@@ 1", "one", "@@ 3"}) + "mail x@", 1, ""},
        Case{{"no_section_the_last_bytes_two_at_signs_in_a_line"}, CrLf({"@@ 1", "one", "@@ 3"}) + "x@@", 1, ""},
        Case{{"no_section_an_at_sign_as_the_last_line"}, CrLf({"@@ 1", "one", "@@ 3", "three"}) + "@", 1, ""},
        Case{{"the_last_section_ended_by_an_at_sign_in_a_line"}, CrLf({"@@ 1", "one", "@@ 2"}) + "mail x@", 1,
             CrLf({"mail x@"})},
        Case{{"a_section_before_an_at_sign_in_a_line_at_the_end"}, CrLf({"@@ 2", "two", "@@ 3"}) + "x@", 1,
             CrLf({"two"})}),
    table::RowName{});

}  // namespace
