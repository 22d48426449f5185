// Where the program's own name ends in a Windows command line, on the raw
// lines that real Windows hands over: wine quotes an unquoted name with a
// space by itself, so only lines given to the routine directly show what
// BPQ32 under "C:\Program Files" makes.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/CommandLine.h"

namespace {

// Checks where CommandTail ends the program's own name in a raw command line. Each table row pairs
// a line and an own path with the text that must remain, and one test sends the rows through the
// routine in turn. The returned pointer is first proved to lie inside the line, and only then is
// the text behind it compared.
struct OwnNameCase {
    const char *What;
    const char *Line;
    const char *OwnPath;  // as GetModuleFileNameA gives it; "" unknown
    // The separator stays in it: a space or tab behind the name is its first character. With
    // nothing between a closing quote and the next word, it starts at that word.
    const char *Tail;     // what follows the own name
};

const char BpqInProgramFiles[] = "C:\\Program Files\\BPQ32\\PG\\info.exe";

const OwnNameCase OwnNameCases[] = {
    {"BPQ32's own line: unquoted, slashes, spaces, no .exe", "C:/Program Files/BPQ32/PG/info I7ABC 1 0 0",
     BpqInProgramFiles, " I7ABC 1 0 0"},
    {"with .exe", "C:/Program Files/BPQ32/PG/info.exe I7ABC 1 0 0", BpqInProgramFiles, " I7ABC 1 0 0"},
    {"backslashes, other case", "c:\\PROGRAM FILES\\bpq32\\pg\\INFO I7ABC 1 0 0", BpqInProgramFiles,
     " I7ABC 1 0 0"},
    {"slashes and backslashes mixed, .EXE", "C:\\Program Files/BPQ32\\PG/info.EXE I7ABC 1 0 0", BpqInProgramFiles,
     " I7ABC 1 0 0"},
    // The system resolves the name as a path before it runs it: a doubled
    // separator (a BASEDIR that ends in one), "." and ".." name the same
    // file as the own path, which holds none of them.
    {"a doubled separator in a folder with a space", "C:\\Program Files\\BPQ32\\/PG/info I7ABC 1 0 0",
     BpqInProgramFiles, " I7ABC 1 0 0"},
    {"a doubled separator, other case, .EXE", "c:/program files/bpq32//pg/INFO.EXE I7ABC 1 0 0", BpqInProgramFiles,
     " I7ABC 1 0 0"},
    {"a \".\" folder", "C:\\Program Files\\BPQ32\\PG\\.\\info I7ABC 1 0 0", BpqInProgramFiles, " I7ABC 1 0 0"},
    {"a \"..\" folder, with .exe", "C:\\Program Files\\BPQ32\\..\\BPQ32\\PG\\info.exe I7ABC 1 0 0",
     BpqInProgramFiles, " I7ABC 1 0 0"},
    {"a doubled separator, the own path with the prefix of long names", "C:/Program Files/BPQ32//PG/info I7ABC",
     "\\\\?\\C:\\Program Files\\BPQ32\\PG\\info.exe", " I7ABC"},
    {"a doubled separator, the name alone", "C:/Program Files/BPQ32//PG/info", BpqInProgramFiles, ""},
    {"a doubled separator, a tab behind", "C:/Program Files/BPQ32//PG/info\tI7ABC", BpqInProgramFiles, "\tI7ABC"},
    {"a doubled separator before another name: the first space", "C:/Program Files/BPQ32//PG/information I7ABC",
     BpqInProgramFiles, " Files/BPQ32//PG/information I7ABC"},
    {"a \"..\" that leaves the folder: the first space", "C:/Program Files/BPQ32/PG/../info I7ABC",
     BpqInProgramFiles, " Files/BPQ32/PG/../info I7ABC"},
    {"a tab right after the matching name", "C:/Program Files/BPQ32/PG/info\tI7ABC 1 0 0", BpqInProgramFiles,
     "\tI7ABC 1 0 0"},
    {"a tab after a name that matches nowhere", "PG.exe\tI7ABC 1 0 0", "C:\\BBS\\PG\\INFO.EXE", "\tI7ABC 1 0 0"},
    {"the name alone", "C:/Program Files/BPQ32/PG/info", BpqInProgramFiles, ""},
    {"a dot in a folder with a space", "C:/My BBS.v2/PG/info I7ABC 1 0 0", "C:\\My BBS.v2\\PG\\info.exe",
     " I7ABC 1 0 0"},
    {"relative, from a folder with a space on", "BPQ32 Files/PG/info I7ABC 1 0 0",
     "C:\\BPQ32 Files\\PG\\info.exe", " I7ABC 1 0 0"},
    {"relative, the file name alone", "INFO I7ABC 1 0 0", BpqInProgramFiles, " I7ABC 1 0 0"},
    {"the own path with the prefix of long names", "C:/Program Files/BPQ32/PG/info I7ABC 1 0 0",
     "\\\\?\\C:\\Program Files\\BPQ32\\PG\\info.exe", " I7ABC 1 0 0"},
    {"the short name of the folder: the first space", "C:\\PROGRA~1\\BPQ32\\PG\\info I7ABC 1 0 0",
     BpqInProgramFiles, " I7ABC 1 0 0"},
    {"a name that matches nowhere: the first space", "C:/Other Place/info I7ABC 1 0 0", BpqInProgramFiles,
     " Place/info I7ABC 1 0 0"},
    {"the own path unknown: the first space", "C:/Program Files/BPQ32/PG/info I7ABC 1 0 0", "",
     " Files/BPQ32/PG/info I7ABC 1 0 0"},
    {"a longer name that begins with the own one", "C:\\BBS\\PG\\information I7ABC 1 0 0", "C:\\BBS\\PG\\info.exe",
     " I7ABC 1 0 0"},
    {"the own path and more in one word", "C:\\BBS\\PG\\info.exe.old I7ABC", "C:\\BBS\\PG\\info.exe", " I7ABC"},
    {"a part of a folder's name is no start", "Files\\BPQ 32\\info I7ABC", "C:\\Program Files\\BPQ 32\\info.exe",
     " 32\\info I7ABC"},
    {"another extension is part of the name", "C:/B B/info I7ABC", "C:\\B B\\info.com", " B/info I7ABC"},
    {"quoted, with spaces", "\"C:\\Program Files\\BPQ32\\PG\\info\" I7ABC 1 0 0", BpqInProgramFiles,
     " I7ABC 1 0 0"},
    {"quoted: the name ends at the closing quote", "\"C:\\BBS\\PG\\info\"I7ABC 1 0 0", "C:\\BBS\\PG\\info.exe",
     "I7ABC 1 0 0"},
    {"quoted, never closed", "\"C:\\Program Files\\BPQ32\\PG\\info I7ABC", BpqInProgramFiles, ""},
    {"quoted, a name that matches nowhere", "\"C:\\A B\\x.exe\" I7ABC", BpqInProgramFiles, " I7ABC"},
    {"an empty line", "", BpqInProgramFiles, ""},
    {"a line that begins with a space", " I7ABC 1 0 0", BpqInProgramFiles, " I7ABC 1 0 0"},
};

TEST(CommandLineTest, OwnNameEndsWhereTheLineStopsNamingTheOwnPath)
{
    for (const OwnNameCase &row : OwnNameCases) {
        SCOPED_TRACE(row.What);
        // An unknown path becomes a part of length 0, not a null pointer.
        NamePart own{reinterpret_cast<const unsigned char *>(row.OwnPath), std::strlen(row.OwnPath)};
        const char *tail = CommandTail(row.Line, own);
        // The end itself is allowed, since a line with the name alone leaves the empty text at its
        // terminator. This must stop the test before the next line reads from a pointer outside
        // the row's text.
        ASSERT_TRUE(tail >= row.Line && tail <= row.Line + std::strlen(row.Line));
        // The std::string makes this a comparison of characters; two plain pointers would be
        // compared as addresses.
        EXPECT_EQ(std::string(tail), row.Tail) << "line: " << row.Line << "\nown path: " << row.OwnPath;
    }
}

}  // namespace
