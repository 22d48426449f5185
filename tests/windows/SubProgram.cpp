// Test build for Windows only: the sub-program that the end-to-end tests
// start through the program. Copied under the name a test gives it, it reads
// what to do from that name with ".how" behind it (written by
// ProgramTest::WriteSubProgram): which of its words to write ("lines": argv
// one a line; "barred": the arguments, each followed by "|"; "none"), the
// exit code, the seconds to sleep, the name of an environment variable to
// write, one a line, and then a text to write as it stands.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    char self[4096];
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    std::ifstream file(std::string(self, length) + ".how", std::ios::binary);
    std::string words, status, sleep, variable;
    std::getline(file, words);
    std::getline(file, status);
    std::getline(file, sleep);
    std::getline(file, variable);
    std::ostringstream text;
    text << file.rdbuf();

    if (words == "lines")
        for (int i = 0; i < argc; ++i)
            std::printf("%s\n", argv[i]);
    if (words == "barred")
        for (int i = 1; i < argc; ++i)
            std::printf("%s|", argv[i]);
    std::fputs(text.str().c_str(), stdout);
    if (!variable.empty()) {
        const char *value = std::getenv(variable.c_str());
        std::printf("%s\n", value == nullptr ? "" : value);
    }
    std::fflush(stdout);
    if (!sleep.empty() && std::stoi(sleep) > 0)
        Sleep(static_cast<DWORD>(std::stoi(sleep)) * 1000);
    ExitProcess(status.empty() ? 0 : static_cast<UINT>(std::stoul(status)));
}
