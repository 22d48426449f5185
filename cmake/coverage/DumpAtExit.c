/* For the coverage build: the program ends with _exit and replaces itself
 * with execve, and either would lose its counters, which gcov writes only at
 * exit. Both are wrapped (ld --wrap) so that the counters are written first
 * and then cleared, to be added again at the next end.
 * SPDX-License-Identifier: GPL-2.0-or-later */
#include <stdnoreturn.h>

void __gcov_dump(void);
void __gcov_reset(void);
noreturn void __real__exit(int status);
int __real_execve(const char *path, char *const argv[], char *const environment[]);

static void WriteCounters(void)
{
    __gcov_dump();
    __gcov_reset();
}

noreturn void __wrap__exit(int status)
{
    WriteCounters();
    __real__exit(status);
}

int __wrap_execve(const char *path, char *const argv[], char *const environment[])
{
    WriteCounters();
    return __real_execve(path, argv, environment);
}
