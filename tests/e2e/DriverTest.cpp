// The run driver end to end: the banner, the own path and the names of the
// files, and how the command line is split into arguments.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"
#include "RunCase.h"
#include "Table.h"

#include <filesystem>

namespace {

// A setup that reaches RunMode 2 and relays one line holding every macro.
const std::string RelayConfig = ConfigText("./", "./", "2", "0");
const std::string MacroLine = CrLf({"[&1|&2|&3|&4|&5]"});

class DriverTest : public ProgramTest {};

TEST_F(DriverTest, FewerThanFourArgumentsGiveOnlyTheBanner)
{
    // A broken configuration must not be looked at.
    Write("PG.CFG", "not a configuration");
    for (auto arguments : std::vector<std::vector<std::string>>{
             {}, {"I7ABC-1"}, {"I7ABC-1", "5"}, {"I7ABC-1", "5", "0"}, {"  ", "\t"}})
        EXPECT_RUN(Run(arguments), Banner, 0);
}

TEST_F(DriverTest, BannerNeedsNoConfigurationFile)
{
    EXPECT_RUN(Run({"A", "B", "C"}), Banner, 0);
    EXPECT_RUN(Run({"A", "B", "C", "D"}), NoConfiguration, 0);
}

TEST_F(DriverTest, TheRoadOfATypicalCall)
{
    Write("PG.CFG", RelayConfig);
    Write("PG.CMD", CrLf({"CMD1 &1,CMD2"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12", "ALL"}), CrLf({"CMD1 ALL" + CommaBreak + "CMD2"}), 3);
}

struct WordsCase : table::Row {
    std::vector<std::string> Arguments;
    std::string Output;
};

const std::vector<WordsCase> WordsCases = {
    {"four_arguments", {"I7ABC-1", "5", "0", "12"}, "[||||]"},
    {"one_argument", {"I7ABC-1 5 0 12 A B"}, "[A|B|||]"},
    {"control_characters_and_empty_argument", {"I7ABC-1\t5", "\r0  12\nA", "", "B"}, "[A|B|||]"},
    {"more_than_five_values", {"I7ABC-1", "5", "0", "12", "a", "b", "c", "d", "e", "f", "g"}, "[a|b|c|d|e]"},
    {"control_bytes_and_delete", {"I7ABC-1", "5", "0", "12", "\x01x\x1fy\x7f"}, "[x|y\x7f|||]"},
    {"high_bytes", {"I7ABC-1", "5", "0", "12", "\xe8\xff"}, "[\xe8\xff||||]"},
};

using ArgumentWordsTest = table::Of<DriverTest, WordsCase>;

TEST_P(ArgumentWordsTest, AreWordsOfTheJoinedCommandLine)
{
    const WordsCase &c = GetParam();
    Write("PG.CFG", RelayConfig);
    Write("PG.CMD", MacroLine);
    EXPECT_RUN(Run(c.Arguments), c.Output + "\r\n", 3);
}

INSTANTIATE_TEST_SUITE_P(Driver, ArgumentWordsTest, ::testing::ValuesIn(WordsCases), table::RowName());

TEST_F(DriverTest, LongArgumentsAreCutAt255)
{
    Write("PG.CFG", RelayConfig);
    Write("PG.CMD", CrLf({"&1"}));
    EXPECT_RUN(Run({"I7ABC-1", "5", "0", "12", std::string(300, 'v')}), std::string(TextCut, 'v') + LineEnd,
               3);
}

struct FileNameCase : table::Row {
    std::string ProgramName;
    std::string ConfigName;
};

const std::vector<FileNameCase> FileNameCases = {
    {"exe", "INFO.EXE", "INFO.CFG"},
    {"com", "X.COM", "X.CFG"},
    {"no_extension", "info", "info.CFG"},
    {"two_dots", "info.d.exe", "info.d.CFG"},
    {"leading_dot", ".hidden", ".hidden.CFG"},
    {"two_letters", "ab", "ab.CFG"},
};

using FileNameTest = table::Of<DriverTest, FileNameCase>;

TEST_P(FileNameTest, IsTheProgramsWithoutItsExtension)
{
    const FileNameCase &c = GetParam();
    std::string program = LinkProgram(c.ProgramName);
    Write(c.ConfigName, ConfigText("./", "./", "2", "1"));
    Write(c.ConfigName.substr(0, c.ConfigName.size() - 4) + ".CMD", CrLf({c.ProgramName}));
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}), CrLf({c.ProgramName}), 2);
}

INSTANTIATE_TEST_SUITE_P(Driver, FileNameTest, ::testing::ValuesIn(FileNameCases), table::RowName());

TEST_F(DriverTest, OwnPathCountsOnlyItsLastComponent)
{
    // A dot in a folder name is no extension of the program's name.
    MakeFolder("pg.d");
    std::string program = LinkProgram("pg.d/info");
    Write("pg.d/info.CFG", RelayConfig);
    Write("pg.d/info.CMD", CrLf({"from pg.d"}));
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}), CrLf({"from pg.d"}), 3);
}

TEST_F(DriverTest, RelativeArgv0IsUsedAsItStands)
{
    // The FBB BBS starts a program as ./name from its folder.
    std::string program = LinkProgram("info");
    Write("info.CFG", RelayConfig);
    Write("info.CMD", CrLf({"relative"}));
    RunOptions options;
    options.Argv0 = "./info";
    options.WorkingFolder = Folder();
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}, options), CrLf({"relative"}), 3);
}

TEST_F(DriverTest, Argv0WithoutSlashFallsBackToTheProgramFile)
{
    // Without a "/" in argv[0] the kernel's own path of the file is used,
    // which names the executable the links point at: its files are missing.
    // On Windows the own path is always the module's, the copy's in the case
    // folder, whatever the command line begins with: it reads PG.CFG and
    // looks for the missing PG.CMD.
    RunOptions options;
    options.Argv0 = "PG.EXE";
    options.WorkingFolder = Folder();
    Write("PG.CFG", RelayConfig);
    EXPECT_RUN(Run({"A", "B", "C", "D"}, options), OnWindows ? Report(2, 2, 1) : NoConfiguration,
               OnWindows ? 2 : 0);
}

// Beside each name lies a decoy of the name cut at 255 characters: its
// EndOption of 1 would end the relay with status 2. A row's argv[0] is
// its Path in front of the program's name, in the case folder or not.
struct LongPathCase : table::Row {
    bool InCaseFolder;
    std::string Path;
};

const std::vector<LongPathCase> LongPathCases = {
    {"dot_slash_253", false, "./"},          // 253 characters: ".CFG" would be cut to ".C"
    {"dot_slash_twice_255", false, "././"},  // 255 characters: cut, it would name the program itself
    {"absolute", true, ""},                  // an absolute path over 255 characters
    {"absolute_with_dot_slash", true, "./"},
};

using LongOwnPathTest = table::Of<DriverTest, LongPathCase>;

TEST_P(LongOwnPathTest, IsNotCut)
{
    REQUIRE_POSIX("no program starts from a path over 259 characters (the Windows case is in WindowsTest)");
    const LongPathCase &c = GetParam();
    const std::string name(251, 'Q');
    std::string program = LinkProgram(name);
    Write(name + ".CFG", RelayConfig);
    Write(name + ".CMD", CrLf({"real"}));
    Write(name + ".C", ConfigText("./", "./", "2", "1"));
    RunOptions options;
    options.Argv0 = (c.InCaseFolder ? Folder() : "") + c.Path + name;
    options.WorkingFolder = Folder();
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}, options), CrLf({"real"}), 3);
}

INSTANTIATE_TEST_SUITE_P(Driver, LongOwnPathTest, ::testing::ValuesIn(LongPathCases), table::RowName());

TEST_F(DriverTest, OwnPathOverPathMaxReadsNoFile)
{
    // An argv[0] the kernel cannot take as a name: no file is looked for,
    // not even one cut from it, and not the dot-files of the working folder.
    Write(".CFG", RelayConfig);
    Write(".CMD", CrLf({"decoy"}));
    RunOptions options;
    options.Argv0 = "./" + std::string(5000, 'Q');
    options.WorkingFolder = Folder();
    EXPECT_RUN(Run({"A", "B", "C", "D"}, options), NoConfiguration, 0);
}

TEST_F(DriverTest, WithoutProcAndAPathTheOwnPathIsUnknown)
{
    // Started by a bare name with /proc hidden in a private mount namespace,
    // the program has no own path: it must not read ./.CFG instead.
    REQUIRE_POSIX("the own path always comes from the system");
#ifdef BBSPG_SANITIZED
    GTEST_SKIP() << "the sanitizers' run-time needs /proc and reports its absence on standard error";
#endif
    SKIP_UNDER_EMULATION("the emulator answers /proc/self/exe itself: hiding /proc does not take the "
                         "program's own path away");
    std::string unshare = "/usr/bin/unshare";
    std::vector<std::string> namespaceWords;
    for (std::vector<std::string> words : {std::vector<std::string>{"-m", "--propagation", "private"},
                                          std::vector<std::string>{"-r", "-m", "--propagation", "private"}}) {
        std::vector<std::string> probe = words;
        probe.insert(probe.end(), {"/bin/sh", "-c", "mount -t tmpfs none /proc"});
        if (std::filesystem::exists(unshare) && RunHostProgram(unshare, probe).Status == 0) {
            namespaceWords = words;
            break;
        }
    }
    if (namespaceWords.empty())
        GTEST_SKIP() << "no private mount namespace with /proc hidden can be made here (unshare -m)";
    LinkProgram("pg");
    Write("pg.CFG", RelayConfig);
    Write(".CFG", RelayConfig);
    Write(".CMD", CrLf({"decoy"}));
    std::vector<std::string> words = namespaceWords;
    words.insert(words.end(), {"/bin/sh", "-c",
                               "mount -t tmpfs none /proc && cd '" + Folder() + "' && PATH='" + Folder() +
                                   "' && exec pg A B C D"});
    EXPECT_RUN(RunHostProgram(unshare, words), NoConfiguration, 0);
}

// On Windows, where names are case-insensitive, the lower-case names are
// the same files.
TEST_F(DriverTest, LowerCaseExtensionsAreFoundWhenTheUpperCaseOnesAreMissing)
{
    std::string program = LinkProgram("info");
    Write("info.cfg", RelayConfig);
    Write("info.cmd", CrLf({"lower"}));
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}), CrLf({"lower"}), 3);
    // The upper-case name wins when both exist.
    Write("info.CMD", CrLf({"upper"}));
    EXPECT_RUN(RunProgramFile(program, {"A", "B", "C", "D"}), CrLf({"upper"}), 3);
}

TEST_F(DriverTest, StandardInputIsNeverRead)
{
    Write("PG.CFG", RelayConfig);
    Write("PG.CMD", CrLf({"done"}));
    // With a terminal-like pipe that nobody writes to, a read would hang.
    RunOptions options;
    options.IdleStdin = true;
    options.TimeoutSeconds = 5;
    EXPECT_RUN(Run({"A", "B", "C", "D"}, options), CrLf({"done"}), 3);
}

}  // namespace
