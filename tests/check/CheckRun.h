// What the check tests share: the checker under test, a section text of long
// lines, and the program's run as the check shows it for --as.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RunCase.h"

inline const std::string Check = SystemPath(BBSPG_CHECK_EXECUTABLE);

// A test of the checker: the program's case folder, with the checker run in
// it, as the BBS runs the program in its folder. What the rows of a table
// arrange their files with is public.
class CheckProgramTest : public ProgramTest {
public:
    using ProgramTest::Folder;
    using ProgramTest::InFolder;
    using ProgramTest::LinkProgram;
    using ProgramTest::MakeFolder;
    using ProgramTest::program_;
    using ProgramTest::Run;
    using ProgramTest::Write;
    using ProgramTest::WriteSubProgram;

    RunResult RunCheck(const std::vector<std::string> &arguments) const
    {
        RunOptions options;
        options.WorkingFolder = Folder();
        return WithLineFeeds(RunProgramFile(Check, arguments, options));
    }

    std::string Cfg() const { return InFolder("PG.CFG"); }
};

// What the report says every caller gets where the program cannot open the
// user file: the program's two lines, and what the second means, up to the
// end of that note or its last words.
inline const std::string NoUserFileGets =
    "every caller gets \"Error !!! Cannot find INF.SYS file !!!\" and \"Please check PG Vantrel configuration "
    "file\" (the program's fixed text, as FBB's sysops know it: the second line means this PG's configuration "
    "file";

// The program's output in ASCII as the check shows it: \r, \n, \t, \\ and \xNN
// visible, a line break behind each \n.
inline std::string Visible(const std::string &bytes)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\\')
            shown += "\\\\";
        else if (c < 32 || c == 127)
            shown += std::string("\\x") + Hex[c >> 4] + Hex[c & 15];
        else
            shown += static_cast<char>(c);
    }
    if (!shown.empty() && shown.back() != '\n')
        shown += "\n";
    return shown;
}

// A section text of one "@@ @@" section of count lines, each of length x's.
inline std::string OneSectionOfLines(int count, std::size_t length)
{
    std::string text = "@@ @@\r\n";
    for (int i = 0; i < count; ++i)
        text += std::string(length, 'x') + "\r\n";
    return text;
}

// What the check shows of the caller's run, from the program's own run.
inline std::string ShownRun(const RunResult &run)
{
    std::string bytes = std::to_string(run.Output.size()) + (run.Output.size() == 1 ? " byte\n" : " bytes\n");
    return "  Output         " + bytes + Visible(run.Output) + "  Exit status    " + std::to_string(run.Status) + ":";
}

// A "#!" line for path whose name ends at byte last of the file, behind as
// many slashes as put it there, then after.
inline std::string NameEndingAt(std::size_t last, const std::string &path, const std::string &after)
{
    return "#!" + std::string(last + 1 - 2 - path.size(), '/') + path + after;
}

// Where an ELF header holds its machine, in either class.
inline constexpr std::size_t ElfMachineAt = 18;

// ELF offsets of the fields that the fixtures read and change, for a file of
// either class.
struct ElfLayout {
    std::size_t Word;                             // an address or an offset: 8 or 4 bytes
    std::size_t HeaderSize, EntrySize;            // the file header's, a program header's
    std::size_t PhOff, EhSize, PhEntSize, PhNum;  // in the file header
    std::size_t POffset, PFileSize, PMemSize;     // in a program header
};

inline ElfLayout LayoutOf(const std::string &bytes)
{
    bool wide = bytes.size() > 4 && bytes[4] == 2;  // EI_CLASS is ELFCLASS64
    return wide ? ElfLayout{8, 64, 56, 32, 52, 54, 56, 8, 32, 40} : ElfLayout{4, 52, 32, 28, 40, 42, 44, 4, 16, 20};
}

// A field of size bytes, in the machine's own order: the file is its
// program, or made like one of its programs.
inline std::uint64_t Field(const std::string &bytes, std::size_t at, std::size_t size)
{
    if (size == 2) {
        std::uint16_t value = 0;
        std::memcpy(&value, bytes.data() + at, size);
        return value;
    }
    if (size == 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, size);
        return value;
    }
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data() + at, size);
    return value;
}

inline void SetField(std::string &bytes, std::size_t at, std::size_t size, std::uint64_t value)
{
    if (size == 2) {
        std::uint16_t narrow = static_cast<std::uint16_t>(value);
        std::memcpy(bytes.data() + at, &narrow, size);
    } else if (size == 4) {
        std::uint32_t narrow = static_cast<std::uint32_t>(value);
        std::memcpy(bytes.data() + at, &narrow, size);
    } else {
        std::memcpy(bytes.data() + at, &value, size);
    }
}

// The offset of the program header that names the loader, or 0.
inline std::size_t LoaderHeader(const std::string &bytes)
{
    ElfLayout elf = LayoutOf(bytes);
    std::uint64_t table = Field(bytes, elf.PhOff, elf.Word);
    std::uint64_t size = Field(bytes, elf.PhEntSize, 2);
    std::uint64_t count = Field(bytes, elf.PhNum, 2);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::size_t at = static_cast<std::size_t>(table + i * size);
        if (at + size > bytes.size())
            return 0;
        if (Field(bytes, at, 4) == 3)  // PT_INTERP
            return at;
    }
    return 0;
}

// A program file of the check's own machine that holds no more than the
// name of its loader: an ELF header, one PT_INTERP program header and the
// name, all that the system reads of a program file before it opens the
// loader. The fields are written in the check's own class and byte order.
inline std::string ProgramWithLoader(const std::string &loader)
{
    std::string own = ReadFile(Check);
    ElfLayout elf = LayoutOf(own);
    std::string bytes(elf.HeaderSize + elf.EntrySize, '\0');
    bytes.replace(0, 16, own, 0, 16);                      // e_ident
    SetField(bytes, 16, 2, 2);                             // e_type: ET_EXEC
    bytes.replace(ElfMachineAt, 2, own, ElfMachineAt, 2);  // e_machine
    SetField(bytes, 20, 4, 1);                             // e_version: EV_CURRENT
    SetField(bytes, elf.PhOff, elf.Word, elf.HeaderSize);
    SetField(bytes, elf.EhSize, 2, elf.HeaderSize);
    SetField(bytes, elf.PhEntSize, 2, elf.EntrySize);
    SetField(bytes, elf.PhNum, 2, 1);
    std::size_t entry = elf.HeaderSize;
    SetField(bytes, entry, 4, 3);  // p_type: PT_INTERP
    SetField(bytes, entry + elf.POffset, elf.Word, elf.HeaderSize + elf.EntrySize);
    SetField(bytes, entry + elf.PFileSize, elf.Word, loader.size() + 1);
    SetField(bytes, entry + elf.PMemSize, elf.Word, loader.size() + 1);
    return bytes + loader + '\0';
}

// The loader that the check's own file names, empty for none (or for a file
// that is no ELF, as on Windows). Under an emulator it is the target's, which
// this machine may lack: the cross compiler's copy serves the emulator alone,
// so that the system cannot start the check as a program by itself.
inline std::string CheckLoader()
{
    std::string own = ReadFile(Check);
    if (own.size() < 64 || own.compare(0, 4, "\x7f" "ELF") != 0)
        return {};
    std::size_t header = LoaderHeader(own);
    if (header == 0)
        return {};
    ElfLayout elf = LayoutOf(own);
    std::size_t offset = static_cast<std::size_t>(Field(own, header + elf.POffset, elf.Word));
    std::size_t size = static_cast<std::size_t>(Field(own, header + elf.PFileSize, elf.Word));
    if (size == 0 || offset + size > own.size())
        return {};
    return own.substr(offset, size - 1);
}

// Whether the system here can start the check as a program, as the rows
// that put the check in the program's place need. The loader is looked for
// through /proc/self/root, which the emulator does not lead to its library
// prefix as it does a name from "/".
inline bool CheckStartsHere()
{
    std::string loader = CheckLoader();
    return loader.empty() || std::filesystem::exists("/proc/self/root" + loader);
}
