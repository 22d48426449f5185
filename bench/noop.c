// SPDX-License-Identifier: GPL-2.0-or-later
/* The benchmark's no-op: a static program that writes one line and exits, the
 * least that any program the BBS starts can do. */
#include <unistd.h>

int main(void)
{
    return write(1, "ok\r\n", 4) == 4 ? 0 : 1;
}
