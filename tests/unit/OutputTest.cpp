// The output buffer's last words: bytes appended to a buffer that is almost
// full go out behind what was pending, all of them and in order.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Output.h"

namespace {

// What the calls write to standard output, caught in a file.
template <typename Calls> std::string Caught(Calls calls)
{
    char name[] = "/tmp/bbspg-output-XXXXXX";
    int file = mkstemp(name);
    EXPECT_GE(file, 0);
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    calls();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    unlink(name);
    return bytes.str();
}

TEST(OutputTest, FinalBytesBehindAnAlmostFullBufferAreAllWritten)
{
    const std::string pending(64 * 1024 - 20, 'p');
    const std::string last = "Runtime error 101 at 0005:0004.\r\n";
    std::string written = Caught([&] {
        WriteBytes(pending.data(), pending.size());
        WriteFinalBytes(last.data(), last.size());
    });
    EXPECT_EQ(written.size(), pending.size() + last.size());
    EXPECT_EQ(written, pending + last);
}

TEST(OutputTest, FinalBytesBehindAFullBufferAreAllWritten)
{
    const std::string pending(64 * 1024, 'p');
    std::string written = Caught([&] {
        WriteBytes(pending.data(), pending.size());
        WriteFinalBytes("end\r\n", 5);
    });
    EXPECT_EQ(written, pending + "end\r\n");
}

TEST(OutputTest, LinesAndBytesAroundTheEndOfTheBuffer)
{
    // The pending bytes leave room for less than, just, or more than the
    // line with its CR LF, or the bytes.
    const std::size_t size = 64 * 1024;
    for (std::size_t length : {0u, 1u, 2u, 255u}) {
        const std::string chars(length, 'c');
        for (std::size_t room = 0; room <= length + 4; ++room) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(room));
            const std::string pending(size - room, 'p');
            Text255 text;
            text.Length = static_cast<std::uint8_t>(length);
            chars.copy(reinterpret_cast<char *>(text.Chars), length);
            EXPECT_EQ(Caught([&] {
                          WriteBytes(pending.data(), pending.size());
                          WriteLineOf(chars.data(), length);
                          FlushOutput();
                      }),
                      pending + chars + "\r\n");
            EXPECT_EQ(Caught([&] {
                          WriteBytes(pending.data(), pending.size());
                          WriteLine(text);
                          WriteBytes(chars.data(), length);
                          FlushOutput();
                      }),
                      pending + chars + "\r\n" + chars);
        }
    }
}

}  // namespace
