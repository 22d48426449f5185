#!/bin/sh
# The program's zero-filled data as the musl link lays it out: every object
# of 4 KiB or more lies behind every smaller one, so that a run's small data
# shares the pages it writes anyway (see cmake/BuffersBehind.ld). A variable
# renamed or added without its line there fails here.
#   buffers-behind-test.sh NM PROGRAM
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
nm=$1 program=$2
big=4096
"$nm" -S -n "$program" | awk -v big="$big" '
    function hex(text,    i, n) {
        n = 0
        for (i = 1; i <= length(text); i++)
            n = n * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
        return n
    }
    # address size type name, for the zero-filled data (b or B) only
    NF == 4 && ($3 == "b" || $3 == "B") {
        size = hex($2)
        if (size >= big) {
            last_big = $4
        } else if (last_big != "") {
            printf "buffers-behind: %s (%d bytes) lies behind %s\n", $4, size, last_big
            failed = 1
        }
    }
    END {
        if (last_big == "") {
            print "buffers-behind: no big buffer found: is this the program?"
            exit 1
        }
        exit failed
    }'
