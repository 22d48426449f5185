// bbspg-check --as against the program itself on random setups: for every
// configuration, exception table, section text, command file, user file,
// sub-program and caller the check must show the bytes and the status that
// the program gives, or, where the program starts a sub-program, say that
// it would start it; for a PROGRAM that is not the program (a wrapper
// script, a link to the check) it must show neither. Seeded, so that a failure can be made again: the seed
// and the case are in the failure message (BBSPG_CHECK_SEED sets the seed).
// SPDX-License-Identifier: GPL-2.0-or-later
#include "CheckRun.h"
#include "Rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Sub-programs at the edges of what the system starts: "#!" lines whose
// name ends at the last bytes of the 256 the system reads, program files
// whose loader is no program file of this machine, a script held open for
// writing. Started, they write what good.sh writes.
const std::vector<std::string> &OddStartSubPrograms()
{
    static const std::vector<std::string> Names = {"name253.sh", "name254.sh", "name255.sh", "short254.sh",
                                                   "short255.sh", "written.sh"};
    // Where the check runs under an emulator, its machine is not the one
    // the program's start goes to.
    static const std::vector<std::string> WithLoaders = [] {
        std::vector<std::string> names = Names;
        names.insert(names.end(), {"scriptloader", "shortloader", "otherloader"});
        return names;
    }();
    return UnderEmulation() ? Names : WithLoaders;
}

// Holds written.sh open for writing while a case runs.
int Writer = -1;

void WriteOddStartSubPrograms(const std::string &folder)
{
    auto script = [&](const std::string &name, const std::string &text) {
        WriteFile(folder + name, text);
        chmod((folder + name).c_str(), 0755);
    };
    const std::string body = "\necho SUB \"$1\" \"$4\"\nexit 5\n";
    script("name253.sh", NameEndingAt(253, "/bin/sh", body));
    script("name254.sh", NameEndingAt(254, "/bin/sh", " " + body));
    script("name255.sh", NameEndingAt(255, "/bin/sh", body));
    // No line feed: the file ends in the head, whose rest is NULs; its
    // interpreter writes what good.sh writes, the script's name in front
    // of the caller's words.
    script("run.sh", "#!/bin/sh\necho SUB \"$2\" \"$5\"\nexit 5\n");
    script("short254.sh", NameEndingAt(254, folder + "run.sh", ""));
    script("short255.sh", NameEndingAt(255, folder + "run.sh", ""));
    script("written.sh", "#!/bin/sh" + body);
    Writer = OpenWrittenFile(folder + "written.sh");
    if (UnderEmulation())
        return;
    script("loader.sh", "#!/bin/sh" + body);
    script("scriptloader", ProgramWithLoader(folder + "loader.sh"));
    script("short.sh", "#!/bin/sh\n");
    script("shortloader", ProgramWithLoader(folder + "short.sh"));
    // A loader of another machine, which the kernel refuses before it lets
    // go of the sub-program (a class byte it would not look at).
    std::string other = ReadFile("/bin/true");
    other[ElfMachineAt] ^= 0x40;
    script("other", other);
    script("otherloader", ProgramWithLoader(folder + "other"));
}

class Setups {
public:
    explicit Setups(unsigned seed) : random_(seed) {}

    // Gives 0 to below - 1, both included, so below must be at least 1. The standard fixes the
    // numbers of mt19937 but not how the distribution maps them, so a seed may give other cases
    // with another standard library.
    int Number(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    bool Chance(int percent) { return Number(100) < percent; }

    // The result refers into from, which must not be empty. A vector built in the call itself
    // lives until the end of the full expression, long enough for the callers to copy the word.
    template <typename T>
    const T &Pick(const std::vector<T> &from)
    {
        return from[static_cast<std::size_t>(Number(static_cast<int>(from.size())))];
    }

    // Printable ASCII, tabs and lone line feeds, with the program's tokens.
    std::string Words(int most)
    {
        // The last of the program's macros stands for them all.
        static const std::vector<std::string> Pool = {"A", "cmd", "&1", "&2", MacroToken(MacroCount), "&&", ",",
                                                      "x,y", "$U", "%", "\t", "\n", "@@", "-----", "#", "&", "&9",
                                                      "word"};
        std::string text;
        int count = Number(most + 1);
        for (int i = 0; i < count; ++i)
            text += (i > 0 && Chance(70) ? " " : "") + Pick(Pool);
        return text;
    }

    std::string Call()
    {
        static const std::vector<std::string> Calls = {"I7ABC", "IK7XYZ", "F1ABC", "I7ABCDE", "N0CALL", ""};
        return Pick(Calls);
    }

    std::string Configuration()
    {
        static const std::vector<std::string> PosixSubPrograms = {
            "good.sh", "missing", "nodir/x", "file/x", "noint.sh", "crlf.sh", "elf", "bang", "nox.sh", "dir",
            "good.sh extra"};
        static const std::vector<std::string> WindowsSubPrograms = {
            "good.exe", "good", "missing", "nodir\\x", "file\\x", "text.exe", "cut.exe", "dll.exe", "x.bat",
            "X.CMD", "dir", "CON", "aux.txt", "a?b", "a<b", "good extra.exe"};
        std::vector<std::string> posix = PosixSubPrograms;
        posix.insert(posix.end(), OddStartSubPrograms().begin(), OddStartSubPrograms().end());
        const std::vector<std::string> &SubPrograms = OnWindows ? WindowsSubPrograms : posix;
        std::vector<std::string> lines;
        if (Chance(30))
            lines.push_back("# comment");
        lines.push_back(Chance(80) ? "./" : Pick(std::vector<std::string>{"nodir/", "", "."}));
        lines.push_back(Chance(80) ? "./" : "");
        lines.push_back(Chance(90) ? std::to_string(1 + Number(2)) : std::to_string(Number(300)));
        lines.push_back(Chance(90) ? std::to_string(Number(2)) : std::to_string(Number(9)));
        if (Chance(20))
            lines.push_back("# before the exceptions");
        int exceptions = Chance(5) ? ExceptionCapacity + 1 : Number(6);
        for (int i = 0; i < exceptions; ++i) {
            int action = Chance(80) ? Number(3) : Number(10);
            std::string text = action == 0 ? Pick(SubPrograms) : Words(5);
            std::string call = Call();
            if (Chance(20))
                for (char &c : call)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lines.push_back(call + " " + std::to_string(action) + " " + std::to_string(Number(3)) + " " + text);
        }
        if (Chance(95))
            lines.push_back("-----");
        std::string end = Chance(95) ? "\r\n" : "\n";
        // A byte-order mark, as some Windows editors write one.
        std::string text = Chance(8) ? "\xEF\xBB\xBF" : "";
        for (const std::string &line : lines)
            text += line + end;
        return text;
    }

    std::string SectionText()
    {
        std::string text;
        int lines = Number(12);
        for (int i = 0; i < lines; ++i) {
            if (Chance(35)) {
                // "@@x" is a near miss of the header token. Up to three selectors follow, each a
                // number or a second "@@".
                std::string header = Chance(90) ? "@@" : "@@x";
                int selectors = Number(4);
                for (int s = 0; s < selectors; ++s)
                    header += " " + (Chance(15) ? std::string("@@") : std::to_string(Number(Chance(50) ? 10 : 256)));
                text += header;
            } else {
                text += Words(4);
            }
            text += Chance(95) ? "\r\n" : "\r";
        }
        return text;
    }

    // With no lines drawn the file exists but is empty, which is a different case from the test
    // leaving PG.CMD out.
    std::string CommandFile()
    {
        std::string text;
        int lines = Number(5);
        for (int i = 0; i < lines; ++i)
            text += Words(6) + "\r\n";
        return text;
    }

    std::string UserFile()
    {
        std::size_t size = Chance(50) ? 360 : 380;
        std::string file;
        // Now and then 6840 bytes, a whole number of records in both layouts.
        int records = Chance(15) ? static_cast<int>(6840 / size) : Number(4);
        for (int i = 0; i < records; ++i) {
            std::string record(size, '\0');
            std::string call = Call();
            record.replace(0, call.size() > 7 ? 7 : call.size(), call.substr(0, 7));
            record[size == 360 ? 93 : 109] = static_cast<char>(Number(3));
            file += record;
        }
        return file;
    }

    std::vector<std::string> Caller()
    {
        std::vector<std::string> words;
        // One caller in ten has only 0 to 3 words, the others 4 to 7. The position decides the
        // kind of word: call, two single digits, a record number or something like it, then free
        // words.
        int count = Chance(10) ? Number(4) : 4 + Number(4);
        static const std::vector<std::string> Records = {"0", "1", "2", "3", "7", "65535", "-1", "x", "12345"};
        for (int i = 0; i < count; ++i) {
            if (i == 0)
                words.push_back(Call() + (Chance(80) ? "-" + std::to_string(Number(16)) : ""));
            else if (i == 3)
                words.push_back(Pick(Records));
            else if (i < 3)
                words.push_back(std::to_string(Number(10)));
            else
                words.push_back(Pick(std::vector<std::string>{"ALL", "&1", "a,b", "x", "&&", "HELLO"}));
        }
        return words;
    }

private:
    std::mt19937 random_;
};

// The sub-programs of every kind the configuration names on Windows, in
// folder: copies of the test's sub-program, files Windows does not load, a
// batch file, a folder.
void WriteWindowsSubPrograms(const std::string &folder)
{
    std::string good = ReadFile(SystemPath(BBSPG_SUB_PROGRAM));
    for (const char *name : {"good.exe", "good extra.exe"}) {
        WriteFile(folder + name, good);
        // What the test's sub-program does: no words, status 5, no sleep, no
        // variable, then its text.
        WriteFile(folder + name + ".how", "none\n5\n0\n\nSUB \n");
    }
    WriteFile(folder + "text.exe", "not a program\r\n");
    // Keeps the start of a real program file but cuts off the rest.
    WriteFile(folder + "cut.exe", good.substr(0, 200));
    // A library: the program file of a DLL, which no process starts.
    std::string library = good;
    // The PE format keeps the offset of its header at 0x3c. Only the low two bytes are read, which
    // is enough while the offset is below 65536.
    std::size_t header = static_cast<unsigned char>(library[0x3c]) | static_cast<unsigned char>(library[0x3d]) << 8;
    // After the 4-byte signature, the flags lie 18 bytes into the file header; 0x20 in their high
    // byte is 0x2000, the DLL flag. With the header at 0x80, the byte changed is 0x97.
    library[header + 4 + 18 + 1] = static_cast<char>(library[header + 4 + 18 + 1] | 0x20);
    WriteFile(folder + "dll.exe", library);
    WriteFile(folder + "x.bat", "@echo never\r\n");
    WriteFile(folder + "X.CMD", "@echo never\r\n");
    WriteFile(folder + "file", "x");
    std::filesystem::create_directory(folder + "dir");
}

// The sub-programs of every kind the configuration names, in folder.
void WriteSubPrograms(const std::string &folder)
{
    if (OnWindows) {
        WriteWindowsSubPrograms(folder);
        return;
    }
    auto script = [&](const std::string &name, const std::string &text, mode_t mode) {
        WriteFile(folder + name, text);
        chmod((folder + name).c_str(), mode);
    };
    script("good.sh", "#!/bin/sh\necho SUB \"$1\" \"$4\"\nexit 5\n", 0755);
    script("good.sh extra", "#!/bin/sh\necho SUB \"$1\" \"$4\"\nexit 5\n", 0755);
    script("noint.sh", "#!/nonexistent/sh\n", 0755);
    script("crlf.sh", "#!/bin/sh\r\necho never\r\n", 0755);
    script("elf", "\x7f" "ELF", 0755);
    script("bang", "#!", 0755);
    script("nox.sh", "#!/bin/sh\necho never\n", 0644);
    script("file", "x", 0644);
    std::filesystem::create_directory(folder + "dir");
    WriteOddStartSubPrograms(folder);
}

// What PROGRAM is: the program (a link, on Windows a copy), a wrapper
// script that starts it, or a link to the check (on Windows a copy).
enum class ProgramKind { Program, Wrapper, Check };

ProgramKind PickProgram(Setups &setups)
{
    if (setups.Chance(85))
        return ProgramKind::Program;
    // The check in the program's place needs its loader here, which a cross
    // build under its emulator may lack.
    static const bool checkStarts = CheckStartsHere();
    return (OnWindows || setups.Chance(50)) && checkStarts ? ProgramKind::Check : ProgramKind::Wrapper;
}

void WriteProgram(ProgramKind kind, const std::string &programFile, const std::string &program)
{
    if (kind == ProgramKind::Wrapper) {
        WriteFile(programFile, "#! /bin/sh\nexec " + std::string(BBSPG_EXECUTABLE) + " \"$@\"\n");
        chmod(programFile.c_str(), 0755);
    } else if (OnWindows) {
        WriteFile(programFile, ReadFile(kind == ProgramKind::Check ? Check : program));
    } else {
        std::filesystem::create_symlink(kind == ProgramKind::Check ? Check : std::string(BBSPG_EXECUTABLE), programFile);
    }
}

class DifferentialTest : public ProgramTest {};

TEST_F(DifferentialTest, AsCallerEqualsTheProgram)
{
    const char *chosen = std::getenv("BBSPG_CHECK_SEED");
    unsigned seed = chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : 20261222u;
    Setups setups(seed);
    auto start = std::chrono::steady_clock::now();
    // Under wine every start of a process takes a while.
    double budget = UnderEmulation() ? 40.0 : OnWindows ? 90.0 : 20.0;
    int cases = 0;
    int started = 0;
    int impostors = 0;
    for (; cases < 300; ++cases) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budget)
            break;
        std::string folder = Folder() + "case" + std::to_string(cases) + (OnWindows ? "\\" : "/");
        std::filesystem::create_directory(folder);
        // The program under the name the BBS starts: a link, or on Windows a
        // copy as PG.EXE, which "PG" names there.
        std::string programFile = folder + (OnWindows ? "PG.EXE" : "PG");
        ProgramKind kind = PickProgram(setups);
        WriteProgram(kind, programFile, program_);
        WriteSubPrograms(folder);
        std::string configuration = setups.Configuration();
        WriteFile(folder + "PG.CFG", configuration);
        if (setups.Chance(90))
            WriteFile(folder + "PG.TXT", setups.SectionText());
        if (setups.Chance(90))
            WriteFile(folder + "PG.CMD", setups.CommandFile());
        if (setups.Chance(90))
            WriteFile(folder + "INF.SYS", setups.UserFile());
        std::vector<std::string> caller = setups.Caller();

        RunOptions options;
        options.WorkingFolder = folder;
        options.Argv0 = "./PG";
        RunResult program = RunProgramFile(OnWindows ? programFile : BBSPG_EXECUTABLE, caller, options);
        std::vector<std::string> words = {"PG", "--as"};
        words.insert(words.end(), caller.begin(), caller.end());
        RunOptions checkOptions;
        checkOptions.WorkingFolder = folder;
        RunResult check = WithLineFeeds(RunProgramFile(Check, words, checkOptions));

        std::string callerText;
        for (const std::string &word : caller)
            callerText += "[" + word + "]";
        SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(cases) + ", caller " + callerText +
                     "\nconfiguration:\n" + configuration);
        ASSERT_FALSE(program.TimedOut);
        ASSERT_FALSE(check.TimedOut);
        ASSERT_EQ(check.Errors, "");
        ASSERT_LE(check.Status, 2) << check.Output;
        if (kind != ProgramKind::Program) {
            ASSERT_NE(check.Output.find("  the program is not bbspg "), std::string::npos) << check.Output;
            ASSERT_EQ(check.Output.find("  Output "), std::string::npos) << check.Output;
            ASSERT_EQ(check.Output.find("  Exit status "), std::string::npos) << check.Output;
            ASSERT_GE(check.Status, kind == ProgramKind::Check ? 2 : 1) << check.Output;
            ++impostors;
        } else if (check.Output.find(" would be started (the check never starts it)") != std::string::npos) {
            ASSERT_EQ(program.Status, 5) << check.Output << "\nprogram:\n" << program.Output;
            ASSERT_EQ(program.Output.rfind("SUB ", 0), 0u) << program.Output;
            ++started;
        } else {
            ASSERT_NE(check.Output.find(ShownRun(program)), std::string::npos) << check.Output << "\nprogram:\n"
                                                                               << program.Output;
        }
        if (Writer >= 0)
            CloseWrittenFile(Writer);
        Writer = -1;
        std::filesystem::remove_all(folder);
    }
    RecordProperty("cases", cases);
    RecordProperty("started", started);
    RecordProperty("impostors", impostors);
    EXPECT_GT(cases, 20);
}

}  // namespace
