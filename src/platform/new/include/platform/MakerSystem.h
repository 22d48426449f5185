// What bbspg-new needs of the system: its own folder, files made only where
// none stands, links, their removal, and the check started in a folder.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

// The folder of bbspg-new's own executable in full into folder,
// NUL-terminated, without a closing "/"; false when the system cannot tell
// it or it does not fit in capacity bytes.
[[nodiscard]] bool OwnFolder(char *folder, std::size_t capacity);

// True when path is given in full, not from the working folder.
[[nodiscard]] bool FullPath(const char *path);

// The working folder in full into folder, NUL-terminated; false when the
// system gives none or it does not fit in capacity bytes.
[[nodiscard]] bool CurrentFolder(char *folder, std::size_t capacity);

// True when folder holds an entry, other than the one named except, whose
// name ends in ending.
[[nodiscard]] bool OtherEntryEndingIn(const char *folder, const char *ending, const char *except);

// Reads up to capacity bytes of the file at path into buffer; the count
// read, or -1 with the error number in error when it cannot be read.
[[nodiscard]] long ReadSmallFile(const char *path, char *buffer, std::size_t capacity, int &error);

// True when anything stands at path (a file, a folder, a link, even one
// that leads nowhere).
[[nodiscard]] bool SomethingAt(const char *path);
// True when path is a folder (or a link to one).
[[nodiscard]] bool FolderAt(const char *path);

// Makes the folder path; 0 or the error number.
[[nodiscard]] int MakeFolder(const char *path);
// Writes count bytes as a new file at path, failing where anything stands
// there already; 0 or the error number (a file begun is taken away again).
[[nodiscard]] int WriteNewFile(const char *path, const char *bytes, std::size_t count);
// Makes path a symbolic link to target, failing where anything stands
// there; 0 or the error number.
[[nodiscard]] int MakeLink(const char *target, const char *path);

// True when path is a regular file that holds exactly these count bytes.
[[nodiscard]] bool FileHolds(const char *path, const char *bytes, std::size_t count);
// True when path is a symbolic link whose text is target.
[[nodiscard]] bool LinkLeadsTo(const char *path, const char *target);
// Removes the file or link at path; 0 or the error number.
[[nodiscard]] int RemoveEntry(const char *path);

// The system's words for an error number.
const char *ErrorText(int error);

// Starts the program file at program with the NULL-ended words in folder,
// its output going where bbspg-new's goes, and waits for it: its exit
// status, or -1 when it could not be started or did not end by itself.
[[nodiscard]] int RunInFolder(const char *folder, const char *program, const char *const *words);
