// RunMode 1 end to end: the caller's record in INF.SYS, both of its layouts,
// the selector rule of the section headers and the failure paths.
#include "RunCase.h"

#include <sys/stat.h>

namespace {

const std::string NoUserFile =
    CrLf({"Error !!! Cannot find INF.SYS file !!!", "Please check PG Vantrel configuration file"});

class SectionTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write("PG.CFG", ConfigText(Folder(), "./", "1", "0"));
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

// One text file that tells the sections apart, for the selector table.
TEST_F(SectionTest, SelectorRule)
{
    struct Case {
        std::string Header;
        int Number;
        bool Selects;
    };
    for (const Case &c : std::vector<Case>{
             {"@@ 1", 1, true},
             {"@@ 1", 10, true},
             {"@@ 1", 19, true},
             {"@@ 1", 100, true},
             {"@@ 1", 199, true},
             {"@@ 1", 2, false},
             {"@@ 1", 21, false},
             {"@@ 12", 12, true},
             {"@@ 12", 1, false},
             {"@@ 123", 12, false},
             {"@@ 012", 12, false},
             {"@@ 2", 12, false},
             {"@@ 7 12", 12, true},
             {"@@    12   7", 12, true},
             {"@@ 0", 0, true},
             {"@@ 0", 10, false},
             {"@@ @@", 0, true},
             {"@@ @@", 255, true},
             {"@@ @@ 9", 5, true},
             {"@@", 1, false},
             {"@@ 3 @@", 3, true},
             {"@@ 3 @@", 30, true},
             {"@@ 3 @@", 4, false},
             {"@@x 5", 5, true},
             {"@@5", 5, false},         // the selector is part of word 1
             {"@@ 1 2 ", 1, true},      // the last word carries the trailing space
             {"@@ 1 2 ", 2, false},
             {"@@ @@ ", 7, false},
             {"@@ 5\t", 5, false},      // a tab is no separator
             {"@@ $5", 5, false},       // selectors are text, not numbers
             {"@@ +5", 5, false},
             {"@@ 25", 255, true},
         }) {
        SCOPED_TRACE(c.Header + " / " + std::to_string(c.Number));
        UserFileWithLanguage(static_cast<unsigned char>(c.Number - 1));
        Write("PG.TXT", CrLf({"@@ none", "not this", c.Header, "selected", "@@ @@", "fallback"}));
        EXPECT_RUN(RunRecord("0"), CrLf({c.Selects ? "selected" : "fallback"}), 0);
    }
}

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

TEST_F(SectionTest, SectionBoundaries)
{
    struct Case {
        std::string Name;
        std::string Text;
        std::string Output;
    };
    for (const Case &c : std::vector<Case>{
             {"header directly followed by a header", CrLf({"@@ 1", "@@ 2", "two"}), ""},
             {"header on the last line", CrLf({"@@ 2", "two", "@@ 1"}), "\r\n"},
             {"header without line end", "@@ 2\r\ntwo\r\n@@ 1", "\r\n"},
             {"header before Ctrl-Z", "@@ 1\r\n\x1a" "after", "\r\n"},
             {"section up to Ctrl-Z", "@@ 1\r\nA\r\nB\x1a" "C\r\n", "A\r\nB\r\n"},
             {"last line without line end", "@@ 1\r\nA\r\nB", "A\r\nB\r\n"},
             {"empty lines kept", "@@ 1\r\n\r\nA\r\n\r\n", "\r\nA\r\n\r\n"},
             {"long line cut", "@@ 1\r\n" + std::string(300, 'w') + "\r\nend\r\n",
              std::string(255, 'w') + "\r\nend\r\n"},
             {"LF-only section is one line", "@@ 1\r\nA\nB\n", "A\nB\n\r\n"},
             {"header cut at 255: its last selector carries the spaces", "@@ 1" + std::string(300, ' ') + "x\r\nA\r\n",
              ""},
         }) {
        SCOPED_TRACE(c.Name);
        UserFileWithLanguage(0);
        Write("PG.TXT", c.Text);
        EXPECT_RUN(RunRecord("0"), c.Output, 0);
    }
}

TEST_F(SectionTest, EndOptionChoosesTheStatus)
{
    UserFileWithLanguage(0);
    Write("PG.TXT", CrLf({"@@ 1", "one"}));
    Write("PG.CFG", ConfigText(Folder(), "./", "1", "1"));
    EXPECT_RUN(RunRecord("0"), CrLf({"one"}), 2);
    Write("PG.TXT", "");
    EXPECT_RUN(RunRecord("0"), "", 2);
}

TEST_F(SectionTest, RecordNumberChoosesTheRecord)
{
    Write("INF.SYS", UserRecord("I7AAA", 0) + UserRecord("I7BBB", 1) + UserRecord("I7CCC", 255));
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 0", "zero"}));
    struct Case {
        std::string Record;
        std::string Output;
    };
    for (const Case &c : std::vector<Case>{
             {"0", "one"},
             {"1", "two"},
             {"2", "zero"},       // byte 255 + 1 is 0
             {"00002", "zero"},
             {"$1", "two"},
             {"x", "one"},        // no number reads record 0
         }) {
        SCOPED_TRACE(c.Record);
        EXPECT_RUN(RunRecord(c.Record), CrLf({c.Output}), 0);
    }
}

TEST_F(SectionTest, RecordBeyondTheFileOrNegativeEndsWithStatus100)
{
    Write("INF.SYS", UserRecord("I7AAA", 0) + UserRecord("I7BBB", 1) + std::string(359, '\0'));
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    const std::string Report = CrLf({"Runtime error 100 at 0004:0003."});
    for (std::string record : {"2", "3", "32767", "32768", "65535", "-1", "-32768"}) {
        SCOPED_TRACE(record);
        EXPECT_RUN(RunRecord(record), Report, 100);
    }
    // 65536 wraps to record 0.
    EXPECT_RUN(RunRecord("65536"), CrLf({"any"}), 0);
    Write("INF.SYS", "");
    EXPECT_RUN(RunRecord("0"), Report, 100);
}

TEST_F(SectionTest, UserFileThatCannotBeOpenedGivesItsMessage)
{
    Write("PG.TXT", CrLf({"@@ @@", "any"}));
    EXPECT_RUN(RunRecord("0"), NoUserFile, 0);
    // SystemDir without its closing "/" runs into the file name.
    Write("PG.CFG", ConfigText(Folder() + "sys", "./", "1", "0"));
    Write("sysINF.SYS", UserRecord("I7ABC", 0));
    EXPECT_RUN(RunRecord("0"), CrLf({"any"}), 0);
    ASSERT_EQ(mkdir(InFolder("dir").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(InFolder("dir/INF.SYS").c_str(), 0755), 0);
    Write("PG.CFG", ConfigText(Folder() + "dir/", "./", "1", "0"));
    EXPECT_RUN(RunRecord("0"), NoUserFile, 0);
    Write("PG.CFG", ConfigText(Folder() + "missing/", "./", "1", "0"));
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
    EXPECT_RUN(RunRecord("0"), CrLf({"Runtime error 002 at 0003:0001."}), 2);
    ASSERT_EQ(mkdir(InFolder("PG.TXT").c_str(), 0755), 0);
    EXPECT_RUN(RunRecord("0"), CrLf({"Runtime error 005 at 0003:0001."}), 5);
}

TEST_F(SectionTest, WideLayoutIsFoundFromTheCallersOwnRecord)
{
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 3", "three", "@@ 4", "four"}));
    // A 64-bit BBS's file: records of 380 bytes, the language at 109.
    std::string wide = UserRecord("I7AAA", 1, 380) + UserRecord("I7BBB", 2, 380) + UserRecord("I7CCC", 3, 380);
    Write("INF.SYS", wide);
    struct Case {
        std::string Call;
        std::string Record;
        std::string Output;
    };
    for (const Case &c : std::vector<Case>{
             {"I7BBB-1", "1", "three"},
             {"i7ccc-0", "2", "four"},
             // Record 0 fits both layouts; 1140 bytes is a multiple of 380 only.
             {"I7AAA-2", "0", "two"},
             // Not the caller's own record: the 360 layout holds.
             {"I7ZZZ-1", "1", "one"},
         }) {
        SCOPED_TRACE(c.Call + " " + c.Record);
        EXPECT_RUN(Run({c.Call, "5", "0", c.Record}), CrLf({c.Output}), 0);
    }
}

TEST_F(SectionTest, SpecifiedLayoutKeptWhenItFits)
{
    Write("PG.TXT", CrLf({"@@ 1", "one", "@@ 2", "two", "@@ 3", "three", "@@ 4", "four", "@@ 5", "five"}));
    // 19 records of 360 bytes are 6840 bytes, a multiple of 380 too: record 0
    // matches in both layouts, and the size fits 360, so 360 holds.
    std::string narrow;
    for (int i = 0; i < 19; ++i)
        narrow += UserRecord("I7N" + std::to_string(i), static_cast<unsigned char>(i % 4));
    Write("INF.SYS", narrow);
    EXPECT_RUN(Run({"I7N0-1", "5", "0", "0"}), CrLf({"one"}), 0);
    EXPECT_RUN(Run({"I7N2-1", "5", "0", "2"}), CrLf({"three"}), 0);
    // The caller's own 360-byte record matches: 360 holds whatever the
    // 380-byte one says.
    EXPECT_RUN(Run({"I7N5-1", "5", "0", "5"}), CrLf({"two"}), 0);
    // An empty key (argument 1 starting with "-") matches no record.
    EXPECT_RUN(Run({"-1", "5", "0", "1"}), CrLf({"two"}), 0);
}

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

}  // namespace
