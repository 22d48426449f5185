// bbspg-new's names on POSIX: paths with "/", the programs without an
// extension, the program linked into the program folder, FBB the usual host.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

inline constexpr char Separator[] = "/";
inline constexpr char ProgramFile[] = "bbspg";
inline constexpr char CheckerFile[] = "bbspg-check";
// What the host starts: the PG's name as it stands.
inline constexpr char ProgramExtension[] = "";
inline constexpr char DefaultHost[] = "fbb";

// How the program comes into the program folder, as the output says it.
inline constexpr char PlacedWords[] = "linked ";
inline constexpr char WouldPlaceWords[] = "would link ";
inline constexpr char CannotPlaceWords[] = "cannot link ";
inline constexpr char PlacedToWords[] = " to ";
inline constexpr char NotPlacedWords[] = ": it is no link to ";
inline constexpr char PlacesWords[] = ": bbspg-new links the bbspg that stands beside it";

// A word of a command line printed for the sysop to type, as the shell
// reads it: plain, else in single quotes.
inline constexpr char ShellPlainMarks[] = "_-./=+,:@%";
inline constexpr char ShellQuote[] = "'";
inline constexpr char ShellQuoteInQuotes[] = "'\\''";

// How bbspg-new ends its own lines: as the system's text files end theirs.
inline constexpr char LineEnd[] = "\n";
