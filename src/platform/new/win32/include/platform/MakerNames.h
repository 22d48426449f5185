// bbspg-new's names on Windows: paths with "\", the programs' files with
// ".exe", the program copied into the program folder (a link there needs
// rights a sysop seldom has), BPQ32 the usual host.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

inline constexpr char Separator[] = "\\";
inline constexpr char ProgramFile[] = "bbspg.exe";
inline constexpr char CheckerFile[] = "bbspg-check.exe";
// What the host starts: BPQ32 finds the PG by its name with ".EXE".
inline constexpr char ProgramExtension[] = ".EXE";
inline constexpr char DefaultHost[] = "bpq32";

// How the program comes into the program folder, as the output says it.
inline constexpr char PlacedWords[] = "copied ";
inline constexpr char WouldPlaceWords[] = "would copy ";
inline constexpr char CannotPlaceWords[] = "cannot copy to ";
inline constexpr char PlacedToWords[] = " from ";
inline constexpr char NotPlacedWords[] = ": it is no copy of ";
inline constexpr char PlacesWords[] = ": bbspg-new copies the bbspg.exe that stands beside it";

// A word of a command line printed for the sysop to type, as the command
// interpreter reads it: plain, else in double quotes.
inline constexpr char ShellPlainMarks[] = "_-./=+,:@%\\";
inline constexpr char ShellQuote[] = "\"";
inline constexpr char ShellQuoteInQuotes[] = "\"\"";

// How bbspg-new ends its own lines: as the system's text files end theirs.
inline constexpr char LineEnd[] = "\r\n";
