// SPDX-License-Identifier: GPL-2.0-or-later
/* The benchmark's runner.
 *
 *   runner run ROUNDS OUT -- NAME PROGRAM ARGS... -- NAME PROGRAM ARGS...
 *       runs every case ROUNDS times, interleaved (one round runs each case
 *       once, starting with a different case each round), standard input
 *       and output on /dev/null, and appends one record per run to OUT:
 *       wall time from spawn to reaped child, peak resident size from wait4,
 *       and the exit status.
 *   runner peak RUNS -- NAME PROGRAM ARGS... -- ...
 *       runs every case RUNS times under ptrace, stops it as it exits and
 *       prints the median of its exact peak resident size (VmHWM of
 *       /proc/PID/status then), split into anonymous and file-backed pages.
 *       Kernels that count resident pages per CPU report a peak rounded by
 *       up to a few hundred KiB through wait4; this figure is exact.
 *   runner pages PROGRAM ARGS...
 *       runs the program once under ptrace, stops it as it exits and prints
 *       each mapping of /proc/PID/maps with the pages of it that are present
 *       then (from /proc/PID/pagemap): where a run's resident pages lie.
 *   runner summary OUT
 *       prints, per case, the median wall time in microseconds, the median
 *       peak resident size in KiB, the run count and the exit statuses seen.
 *
 * The peak resident size that wait4 reports for a child covers the memory
 * the child had before its exec too, which for a vfork-style spawn is the
 * parent's. So the run mode keeps its own footprint tiny: it is linked
 * statically, uses no stdio or heap, keeps no results in memory, and writes
 * each record out at once. Its own peak is printed with the summary so that
 * a reader can see it lies below every figure measured.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxCases = 16, MaxName = 32 };

struct Record {
    char Name[MaxName];
    int64_t WallNs;
    int64_t MaxRssKiB;
    int32_t Status;
    int32_t Round;
    int64_t RunnerRssKiB;
};

extern char **environ;

static int64_t NowNs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

/* The peak resident size of this process's own memory (VmHWM): unlike the
 * getrusage figure it leaves out what the process had before its exec. */
static int64_t OwnPeakKiB(void)
{
    char text[4096];
    int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0)
        return -1;
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return -1;
    text[got] = '\0';
    const char *at = strstr(text, "VmHWM:");
    if (at == NULL)
        return -1;
    return strtoll(at + 6, NULL, 10);
}

static void Fail(const char *what)
{
    write(2, "runner: ", 8);
    write(2, what, strlen(what));
    write(2, "\n", 1);
    _exit(2);
}

static int Run(int argc, char **argv)
{
    if (argc < 5)
        Fail("usage: runner run ROUNDS OUT -- NAME PROGRAM ARGS... [-- ...]");
    long rounds = strtol(argv[2], NULL, 10);
    int out = open(argv[3], O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out < 0)
        Fail("cannot open the output file");
    char **cases[MaxCases];
    int caseCount = 0;
    for (int i = 4; i < argc; ++i) {
        if (strcmp(argv[i], "--") != 0)
            continue;
        argv[i] = NULL;
        if (i + 2 >= argc)
            Fail("a case needs a name and a program");
        if (caseCount == MaxCases)
            Fail("too many cases");
        cases[caseCount++] = argv + i + 1;
    }
    if (caseCount == 0)
        Fail("no case");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    for (long round = 0; round < rounds; ++round) {
        for (int k = 0; k < caseCount; ++k) {
            char **c = cases[(k + round) % caseCount];
            struct Record record;
            memset(&record, 0, sizeof record);
            strncpy(record.Name, c[0], MaxName - 1);
            record.Round = (int32_t)round;
            int64_t start = NowNs();
            pid_t child;
            if (posix_spawn(&child, c[1], &actions, NULL, c + 1, environ) != 0)
                Fail("cannot start a case");
            int status = 0;
            struct rusage usage;
            if (wait4(child, &status, 0, &usage) != child)
                Fail("wait4 failed");
            record.WallNs = NowNs() - start;
            record.MaxRssKiB = usage.ru_maxrss;
            record.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            record.RunnerRssKiB = OwnPeakKiB();
            if (write(out, &record, sizeof record) != (ssize_t)sizeof record)
                Fail("cannot write a record");
        }
    }
    close(out);
    return 0;
}

/* Reads a "Name:   N kB" field of a /proc status text. */
static int64_t StatusField(const char *text, const char *field)
{
    const char *at = strstr(text, field);
    if (at == NULL)
        return -1;
    return strtoll(at + strlen(field), NULL, 10);
}

static int64_t Median(int64_t *values, size_t count);

/* Runs argv[0] with argv under ptrace, standard input and output on
 * /dev/null, and calls atExit with its pid once it stops as it exits. */
static void RunTracedToExit(char **argv, void (*atExit)(pid_t, void *), void *context)
{
    pid_t child = fork();
    if (child < 0)
        Fail("fork failed");
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execve(argv[0], argv, environ);
        _exit(127);
    }
    int status;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        Fail("the case did not stop at its start");
    ptrace(PTRACE_SETOPTIONS, child, NULL, (void *)(long)PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, child, NULL, NULL);
    for (;;) {
        if (waitpid(child, &status, 0) != child)
            Fail("waitpid failed");
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            atExit(child, context);
        else if (WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP)
            signal = WSTOPSIG(status);
        ptrace(PTRACE_CONT, child, NULL, (void *)(long)signal);
    }
}

/* The peak resident size of a stopped process, split as /proc/PID/status
 * has it. */
struct Resident {
    int64_t Peak, Anonymous, File;
};

static void ReadResident(pid_t pid, void *context)
{
    struct Resident *resident = context;
    char path[64], text[4096];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    int fd = open(path, O_RDONLY);
    ssize_t got = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (fd >= 0)
        close(fd);
    if (got > 0) {
        text[got] = '\0';
        resident->Peak = StatusField(text, "VmHWM:");
        resident->Anonymous = StatusField(text, "RssAnon:");
        resident->File = StatusField(text, "RssFile:");
    }
}

static int Peak(int argc, char **argv)
{
    enum { MaxRuns = 64 };
    long runs = argc > 2 ? strtol(argv[2], NULL, 10) : 0;
    if (runs < 1 || runs > MaxRuns || argc < 6 || strcmp(argv[3], "--") != 0)
        Fail("usage: runner peak RUNS -- NAME PROGRAM ARGS... [-- ...]");
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--") != 0)
            continue;
        char **c = argv + i + 1;
        int end = i + 1;
        while (end < argc && strcmp(argv[end], "--") != 0)
            ++end;
        if (end - i < 3)
            Fail("a case needs a name and a program");
        char *saved = argv[end < argc ? end : argc - 1];
        if (end < argc)
            argv[end] = NULL;
        int64_t hwm[MaxRuns], anon[MaxRuns], file[MaxRuns];
        for (long r = 0; r < runs; ++r) {
            struct Resident resident = {-1, -1, -1};
            RunTracedToExit(c + 1, ReadResident, &resident);
            hwm[r] = resident.Peak;
            anon[r] = resident.Anonymous;
            file[r] = resident.File;
        }
        printf("%s %lld %lld %lld\n", c[0], (long long)Median(hwm, (size_t)runs),
               (long long)Median(anon, (size_t)runs), (long long)Median(file, (size_t)runs));
        if (end < argc)
            argv[end] = saved;
        i = end - 1;
    }
    return 0;
}

/* The present pages of every mapping of the stopped process pid. */
static void PrintPages(pid_t pid, void *context)
{
    char path[64], line[512];
    snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
    FILE *maps = fopen(path, "r");
    snprintf(path, sizeof path, "/proc/%d/pagemap", (int)pid);
    int pagemap = open(path, O_RDONLY);
    if (maps == NULL || pagemap < 0)
        Fail("cannot read the maps or the pagemap of the case");
    long pageSize = sysconf(_SC_PAGESIZE);
    while (fgets(line, sizeof line, maps) != NULL) {
        unsigned long long start, end;
        if (sscanf(line, "%llx-%llx", &start, &end) != 2)
            continue;
        line[strcspn(line, "\n")] = '\0';
        printf("%s\n   ", line);
        int present = 0;
        for (unsigned long long page = start; page < end; page += (unsigned long long)pageSize) {
            uint64_t entry = 0;
            off_t at = (off_t)(page / (unsigned long long)pageSize * sizeof entry);
            if (pread(pagemap, &entry, sizeof entry, at) == (ssize_t)sizeof entry && (entry >> 63) != 0) {
                printf(" %llx", page);
                ++present;
            }
        }
        printf("  (%d present)\n", present);
    }
    fclose(maps);
    close(pagemap);
    (void)context;
}

static int Pages(int argc, char **argv)
{
    if (argc < 3)
        Fail("usage: runner pages PROGRAM ARGS...");
    RunTracedToExit(argv + 2, PrintPages, NULL);
    return 0;
}

static int CompareInt64(const void *a, const void *b)
{
    int64_t x = *(const int64_t *)a;
    int64_t y = *(const int64_t *)b;
    return (x > y) - (x < y);
}

static int64_t Median(int64_t *values, size_t count)
{
    qsort(values, count, sizeof *values, CompareInt64);
    if (count % 2 == 1)
        return values[count / 2];
    return (values[count / 2 - 1] + values[count / 2]) / 2;
}

static int Summary(const char *path)
{
    FILE *in = fopen(path, "rb");
    if (in == NULL)
        Fail("cannot open the records");
    fseek(in, 0, SEEK_END);
    long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    size_t count = (size_t)size / sizeof(struct Record);
    struct Record *records = malloc(count * sizeof *records + 1);
    if (records == NULL || fread(records, sizeof *records, count, in) != count)
        Fail("cannot read the records");
    fclose(in);

    int64_t *walls = malloc(count * sizeof *walls + 1);
    int64_t *rss = malloc(count * sizeof *rss + 1);
    int64_t runnerPeak = 0;
    char done[MaxCases * 4][MaxName];
    int doneCount = 0;
    for (size_t i = 0; i < count; ++i) {
        if (records[i].RunnerRssKiB > runnerPeak)
            runnerPeak = records[i].RunnerRssKiB;
        int seen = 0;
        for (int d = 0; d < doneCount; ++d)
            seen |= strcmp(done[d], records[i].Name) == 0;
        if (seen || doneCount == MaxCases * 4)
            continue;
        strcpy(done[doneCount++], records[i].Name);
        size_t n = 0;
        int statusLow = 1000, statusHigh = -1;
        for (size_t j = i; j < count; ++j) {
            if (strcmp(records[j].Name, records[i].Name) != 0)
                continue;
            walls[n] = records[j].WallNs;
            rss[n] = records[j].MaxRssKiB;
            ++n;
            if (records[j].Status < statusLow)
                statusLow = records[j].Status;
            if (records[j].Status > statusHigh)
                statusHigh = records[j].Status;
        }
        int64_t wall = Median(walls, n);
        int64_t peak = Median(rss, n);
        printf("%s %.3f %lld %zu %d %d\n", records[i].Name, (double)wall / 1000.0,
               (long long)peak, n, statusLow, statusHigh);
    }
    printf("runner-peak-rss-kib %lld\n", (long long)runnerPeak);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && strcmp(argv[1], "run") == 0)
        return Run(argc, argv);
    if (argc >= 2 && strcmp(argv[1], "peak") == 0)
        return Peak(argc, argv);
    if (argc >= 2 && strcmp(argv[1], "pages") == 0)
        return Pages(argc, argv);
    if (argc == 3 && strcmp(argv[1], "summary") == 0)
        return Summary(argv[2]);
    Fail("usage: runner run ROUNDS OUT -- NAME PROGRAM ARGS... | runner peak ... | runner pages ... | runner summary OUT");
    return 2;
}
