// RunMode 1 end to end: section texts whose last bytes are the start of a
// header ("@") inside a line, with or without a line end, for a caller whose
// section is before them, among them, or none.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "RunCase.h"

#include <string>
#include <vector>

namespace {

class SectionEndsTest : public ProgramTest {};

TEST_F(SectionEndsTest, AtSignsAtTheEndOfTheText)
{
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
    struct Case {
        std::string Name;
        std::string Text;
        unsigned char Language;  // the section number is one more
        std::string Output;
    };
    for (const Case &c : std::vector<Case>{
             {"no section, the last byte an @ in a line", CrLf({"@@ 1", "one", "@@ 3"}) + "mail x@", 1, ""},
             {"no section, the last bytes @@ in a line", CrLf({"@@ 1", "one", "@@ 3"}) + "x@@", 1, ""},
             {"no section, @ as the last line", CrLf({"@@ 1", "one", "@@ 3", "three"}) + "@", 1, ""},
             {"the last section, ended by @ in a line", CrLf({"@@ 1", "one", "@@ 2"}) + "mail x@", 1,
              CrLf({"mail x@"})},
             {"a section before, @ in a line at the end", CrLf({"@@ 2", "two", "@@ 3"}) + "x@", 1, CrLf({"two"})},
         }) {
        SCOPED_TRACE(c.Name);
        Write("PG.TXT", c.Text);
        Write("INF.SYS", UserRecord("I7ABC", c.Language));
        EXPECT_RUN(Run({"I7ABC-1", "5", "0", "0"}), c.Output, 0);
    }
}

}  // namespace
