// SPDX-License-Identifier: GPL-2.0-or-later
/* The benchmark's floor of the job: a static program, linked against musl as
 * bbspg is, that makes the system calls of bbspg's start on the benchmark's
 * small setups through the same C library wrappers, with the same arguments,
 * and writes the same bytes, but does the least work in between. It knows
 * those setups and parses nothing it need not:
 *   the configuration is NAME.CFG beside the program; its second line is the
 *   folder of INF.SYS, its fourth the RunMode; no exception matches the caller;
 *   RunMode 2 writes NAME.CMD with "," as LF CR and "&1".."&5" as the
 *   arguments after the fifth, and ends with status 3;
 *   RunMode 1 reads the caller's record (the fourth argument) of INF.SYS, and
 *   writes the lines of NAME.TXT behind the header "@@ N" (N the record's
 *   language byte plus one) up to the next header, and ends with status 0.
 * The program's time, memory and instructions beyond the floor's are what is
 * left to gain by doing less; the floor itself costs what the kernel costs.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { ReadSize = 128 * 1024, RecordSize = 360, RecordRead = 440, LanguageAt = 93, Small = 512 };

/* The one big buffer; the small ones lie on the stack, whose first page every
 * program touches, so that the floor writes as few pages as it can. */
static char Text[ReadSize];

/* Opens, checks and reads a file as bbspg does: openat with its flags, fstat
 * and one read of the whole buffer. The descriptor is left to the caller. */
static long OpenAndRead(const char *path, int *descriptor)
{
    *descriptor = openat(AT_FDCWD, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status;
    if (*descriptor < 0 || fstat(*descriptor, &status) != 0)
        _exit(1);
    return read(*descriptor, Text, ReadSize);
}

/* The path of the program with its suffix replaced by ext: argv[0] names the
 * program by its full path, as a BBS starts it. */
static void BesideProgram(char *path, const char *program, const char *ext)
{
    size_t length = strlen(program);
    memcpy(path, program, length);
    memcpy(path + length, ext, 5);
}

/* The start of the line after the one that at starts. */
static const char *NextLine(const char *at)
{
    return (const char *)memchr(at, '\n', (size_t)(Text + ReadSize - at)) + 1;
}

static int RelayCommands(char **argv, long size)
{
    char out[Small];
    size_t used = 0;
    for (long i = 0; i < size; ++i) {
        char c = Text[i];
        if (c == ',') {
            out[used++] = '\n';
            out[used++] = '\r';
        } else if (c == '&' && Text[i + 1] >= '1' && Text[i + 1] <= '5') {
            const char *value = argv[5 + Text[++i] - '1'];
            if (value != NULL) {
                size_t length = strlen(value);
                memcpy(out + used, value, length);
                used += length;
            }
        } else {
            out[used++] = c;
        }
    }
    write(1, out, used);
    return 3;
}

static int SendSection(char **argv, const char *folderLine)
{
    char path[Small];
    unsigned char record[RecordRead];
    size_t length = (size_t)(strchr(folderLine, '\r') - folderLine);
    memcpy(path, folderLine, length);
    memcpy(path + length, "INF.SYS", 8);
    int descriptor = openat(AT_FDCWD, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0)
        _exit(1);
    long number = 0;
    for (const char *d = argv[4]; *d != '\0'; ++d)
        number = number * 10 + (*d - '0');
    pread(descriptor, record, RecordRead, number * RecordSize);
    close(descriptor);

    BesideProgram(path, argv[0], ".TXT");
    long size = OpenAndRead(path, &descriptor);
    char header[8] = {'@', '@', ' ', (char)('1' + record[LanguageAt]), '\r', '\n'};
    const char *start = memmem(Text, (size_t)size, header, 6) + 6;
    const char *end = start;
    while (end < Text + size && !(end[0] == '@' && end[1] == '@'))
        end = NextLine(end);
    write(1, start, (size_t)(end - start));
    return 0;
}

int main(int argc, char **argv)
{
    (void)argc;
    struct sigaction ignore = {.sa_handler = SIG_IGN};
    sigaction(SIGPIPE, &ignore, NULL);
    sigaction(SIGXFSZ, &ignore, NULL);

    char path[Small];
    BesideProgram(path, argv[0], ".CFG");
    int descriptor;
    OpenAndRead(path, &descriptor);
    close(descriptor);
    const char *folderLine = NextLine(Text);
    const char *runMode = NextLine(NextLine(folderLine));
    if (*runMode == '1')
        _exit(SendSection(argv, folderLine));

    BesideProgram(path, argv[0], ".CMD");
    long size = OpenAndRead(path, &descriptor);
    _exit(RelayCommands(argv, size));
}
