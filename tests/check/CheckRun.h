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

// A program file of the check's own machine that holds no more than the
// name of its loader: an ELF header, one PT_INTERP program header and the
// name, all that the system reads of a program file before it opens the
// loader. The fields are written in the check's own class and byte order.
inline std::string ProgramWithLoader(const std::string &loader)
{
    std::string own = ReadFile(Check);
    bool wide = own.size() > 4 && own[4] == 2;  // EI_CLASS is ELFCLASS64
    std::size_t headerSize = wide ? 64 : 52;
    std::size_t entrySize = wide ? 56 : 32;
    std::string bytes(headerSize + entrySize, '\0');
    auto put16 = [&](std::size_t at, std::uint16_t value) { std::memcpy(&bytes[at], &value, sizeof value); };
    auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, sizeof value); };
    // An address or offset: 8 bytes in the 64-bit class, 4 in the 32-bit.
    auto putWord = [&](std::size_t at, std::uint64_t value) {
        if (wide)
            std::memcpy(&bytes[at], &value, sizeof value);
        else
            put32(at, static_cast<std::uint32_t>(value));
    };
    bytes.replace(0, 16, own, 0, 16);                    // e_ident
    put16(16, 2);                                        // e_type: ET_EXEC
    bytes.replace(ElfMachineAt, 2, own, ElfMachineAt, 2);  // e_machine
    put32(20, 1);                                        // e_version: EV_CURRENT
    putWord(wide ? 32 : 28, headerSize);                 // e_phoff
    put16(wide ? 52 : 40, static_cast<std::uint16_t>(headerSize));  // e_ehsize
    put16(wide ? 54 : 42, static_cast<std::uint16_t>(entrySize));   // e_phentsize
    put16(wide ? 56 : 44, 1);                            // e_phnum
    std::size_t entry = headerSize;
    put32(entry, 3);                                     // p_type: PT_INTERP
    putWord(entry + (wide ? 8 : 4), headerSize + entrySize);  // p_offset
    putWord(entry + (wide ? 32 : 16), loader.size() + 1);      // p_filesz
    putWord(entry + (wide ? 40 : 20), loader.size() + 1);      // p_memsz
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
    bool wide = own[4] == 2;
    auto word = [&](std::size_t at) {
        std::uint64_t value = 0;
        if (wide) {
            std::memcpy(&value, &own[at], 8);
        } else {
            std::uint32_t narrow = 0;
            std::memcpy(&narrow, &own[at], 4);
            value = narrow;
        }
        return value;
    };
    auto half = [&](std::size_t at) {
        std::uint16_t value = 0;
        std::memcpy(&value, &own[at], 2);
        return value;
    };
    std::uint64_t table = word(wide ? 32 : 28);
    std::uint16_t entrySize = half(wide ? 54 : 42);
    std::uint16_t entries = half(wide ? 56 : 44);
    for (std::uint16_t i = 0; i < entries; ++i) {
        std::size_t entry = static_cast<std::size_t>(table) + static_cast<std::size_t>(i) * entrySize;
        if (entry + entrySize > own.size())
            return {};
        std::uint32_t type = 0;
        std::memcpy(&type, &own[entry], 4);
        if (type != 3)  // PT_INTERP
            continue;
        std::size_t offset = static_cast<std::size_t>(word(entry + (wide ? 8 : 4)));
        std::size_t size = static_cast<std::size_t>(word(entry + (wide ? 32 : 16)));
        if (size == 0 || offset + size > own.size())
            return {};
        return own.substr(offset, size - 1);
    }
    return {};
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
