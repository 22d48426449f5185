// bbspg.exe and bbspg-check.exe carry the project's version where Windows
// looks for it (the version resource that Explorer's Properties show).
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Table.h"
#include "version/Version.h"
#include "WindowsPath.h"

namespace {

// Reads the version resource of each built program and compares it with ProgramVersion and the
// row's texts. The test loads the whole resource into one buffer, from which this function copies
// single strings and the test takes the binary version numbers. Text and numbers are stored
// separately, so both are checked.
std::string StringValue(std::vector<char> &info, const std::string &name)
{
    void *value = nullptr;
    UINT length = 0;
    std::string key = "\\StringFileInfo\\040904B0\\" + name;
    // A missing or empty string gives a readable mismatch, and length - 1 below cannot wrap round.
    if (!VerQueryValueA(info.data(), key.c_str(), &value, &length) || length == 0)
        return "(none)";
    // The length counts the closing null: "bbspg.exe" comes as 10 and gives 9 characters.
    return std::string(static_cast<const char *>(value), length - 1);
}

struct ProgramCase : table::Row {
    std::string File;
    std::string FileName;
    std::string Description;
};

const std::vector<ProgramCase> ProgramCases = {
    {"bbspg", BBSPG_EXECUTABLE, "bbspg.exe", "Multipurpose PG for packet-radio BBSs"},
    {"bbspg_check", BBSPG_CHECK_EXECUTABLE, "bbspg-check.exe", "Shows how bbspg reads a setup, before a caller does"},
};

using VersionResourceTest = table::Of<::testing::Test, ProgramCase>;

TEST_P(VersionResourceTest, CarriesTheProjectVersion)
{
    const ProgramCase &c = GetParam();
    std::string program = WindowsPath(c.File);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource in " << program << ": error " << GetLastError();
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, info.data()));

    EXPECT_EQ(StringValue(info, "FileVersion"), ProgramVersion);
    EXPECT_EQ(StringValue(info, "ProductVersion"), ProgramVersion);
    EXPECT_EQ(StringValue(info, "OriginalFilename"), c.FileName);
    EXPECT_EQ(StringValue(info, "FileDescription"), c.Description);

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                          std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                          std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                          std::to_string(LOWORD(fixed->dwFileVersionLS));
    // A release's version has three numbers, the fourth is then 0; a
    // snapshot's (X.Y.Z+gitDATE.COUNT.COMMIT) has its count as the fourth.
    std::string version = ProgramVersion;
    std::size_t snapshot = version.find("+git");
    std::string count = "0";
    if (snapshot != std::string::npos) {
        std::size_t from = version.find('.', snapshot) + 1;
        count = version.substr(from, version.find('.', from) - from);
        version.erase(snapshot);
    }
    version += "." + count;
    EXPECT_EQ(numbers, version);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, fixed->dwProductVersionLS);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionResourceTest, ::testing::ValuesIn(ProgramCases), table::RowName());

}  // namespace
