#!/bin/sh
# Makes the benchmark's setups in the folder given, each a folder holding a
# copy of a program under its name and the files that name reads:
#   relay/     RunMode 2: 20 exceptions that do not match, three command lines
#   sections/  RunMode 1: the same exceptions, INF.SYS and a short section text
#   last/      RunMode 2 with the caller last of 20 exceptions (action 1)
#   scan/      RunMode 1 on a 64 MiB section text whose section is at its end
#   bulk/      RunMode 2 on a command file of 1,000,000 lines
#   *-dyn/     the same small setups for the dynamically linked twin
# and, in relay/ and sections/, the floor of the job under a name of the same
# length (FLOOR, FLOORSEC) beside copies of the files that name reads, so
# that its paths are walked as the program's are.
#   make-inputs.sh FOLDER PROGRAM DYNAMIC-TWIN [FLOOR]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
work=$1
program=$2
twin=$3
floor=${4:-}
mkdir -p "$work"
work=$(realpath "$work")

crlf() { awk '{ printf "%s\r\n", $0 }'; }

exceptions() {  # [LAST-CALL]: the table's last line is that caller's
    others=20
    [ -n "${1:-}" ] && others=19
    for call in DL1AA DL2BB F1CCC G4DDD ON5EE PA3FF HB9GG OE1HH SM5II OH2JJ \
                LA3KK OZ7LL EA4MM CT1NN I0OOO IK2PP IZ3QQ 9A1RR S51SS OK1TT; do
        case $call in
        D*|F*|G*) echo "$call 1 0 The BBS is closed for you today, $call." ;;
        O*|P*|H*) echo "$call 2 1 SP &1 < $call,Hello &2,/EX" ;;
        *) echo "$call 0 0 prog-$call.sh" ;;
        esac
        others=$((others - 1))
        [ $others = 0 ] && break
    done
    [ -z "${1:-}" ] || echo "$1 1 0 The BBS is closed for you today, $1."
}

config() {  # RUNMODE [LAST-CALL]
    {
        echo "# Benchmark setup"
        echo "$work/sections/"
        echo "$work/bin/"
        echo "$1"
        echo "0"
        echo "# CALL   ACTION ENDOPTION TEXT"
        exceptions "${2:-}"
        echo "-----"
    } | crlf
}

# setup FOLDER NAME PROGRAM
setup() {
    mkdir -p "$work/$1"
    cp "$3" "$work/$1/$2"
}

user_file() {  # PATH: records 0..9, record 3 is I7ABC with language 0
    : >"$1"
    for n in 0 1 2 3 4 5 6 7 8 9; do
        call=I7AA$n
        [ $n = 3 ] && call=I7ABC
        {
            printf '%s' "$call"
            head -c $((93 - ${#call})) /dev/zero
            printf '\000'
            head -c $((360 - 94)) /dev/zero
        } >>"$1"
    done
}

small_section_text() {
    {
        echo "Lines in front of the first header belong to no section."
        echo "@@ 2 3"
        echo "Welcome, dear user of the second and third language."
        echo "Type H for help."
        echo "@@ 1"
        echo "Welcome to the BBS."
        echo "Type H for help, L to list the new messages and B to leave."
        echo "Have a good time."
        echo "@@ @@"
        echo "Welcome."
    } | crlf
}

commands() {
    {
        echo "SP &1 < &2"
        echo "Hello &3,this is the BBS,/EX"
        echo "B"
    } | crlf
}

for pair in relay:"$program" relay-dyn:"$twin"; do
    folder=${pair%%:*}
    setup "$folder" RELAY "${pair#*:}"
    config 2 >"$work/$folder/RELAY.CFG"
    commands >"$work/$folder/RELAY.CMD"
done
for pair in sections:"$program" sections-dyn:"$twin"; do
    folder=${pair%%:*}
    setup "$folder" SECTIONS "${pair#*:}"
    config 1 >"$work/$folder/SECTIONS.CFG"
    small_section_text >"$work/$folder/SECTIONS.TXT"
done
user_file "$work/sections/INF.SYS"
setup last LAST "$program"
config 2 I7ABC >"$work/last/LAST.CFG"
commands >"$work/last/LAST.CMD"
if [ -n "$floor" ]; then
    setup relay FLOOR "$floor"
    cp "$work/relay/RELAY.CFG" "$work/relay/FLOOR.CFG"
    cp "$work/relay/RELAY.CMD" "$work/relay/FLOOR.CMD"
    setup sections FLOORSEC "$floor"
    cp "$work/sections/SECTIONS.CFG" "$work/sections/FLOORSEC.CFG"
    cp "$work/sections/SECTIONS.TXT" "$work/sections/FLOORSEC.TXT"
fi

# The big section text: 64 MiB of sections for other numbers, a header every
# 40 lines, then the caller's section at the very end.
setup scan SCAN "$program"
config 1 >"$work/scan/SCAN.CFG"
if [ ! -f "$work/scan/SCAN.TXT" ]; then
    awk 'BEGIN {
        target = 64 * 1024 * 1024 - 4096
        size = 0; n = 0
        while (size < target) {
            if (n % 40 == 0)
                line = sprintf("@@ %d %d 0", 2 + n % 7, 30 + n % 9)
            else
                line = sprintf("Line %d of the news: the club meets on Friday at 20:00 in the hall.", n)
            printf "%s\r\n", line
            size += length(line) + 2; n++
        }
        printf "@@ 1\r\n"
        for (i = 0; i < 20; i++)
            printf "The caller'"'"'s own section, line %d.\r\n", i
    }' >"$work/scan/SCAN.TXT"
fi

# The big command file: 1,000,000 lines with commas and macros.
setup bulk BULK "$program"
config 2 >"$work/bulk/BULK.CFG"
if [ ! -f "$work/bulk/BULK.CMD" ]; then
    awk 'BEGIN {
        for (n = 0; n < 1000000; n++) {
            if (n % 4 == 0)
                printf "SP &1 < &2,Bulletin %d for &3,/EX\r\n", n
            else if (n % 4 == 1)
                printf "SB ALL @ WW < &2,Title %d,Text of &1 and &4 and &5.,/EX\r\n", n
            else if (n % 4 == 2)
                printf "L &1,R %d\r\n", n
            else
                printf "Hello &1,today %d messages,bye\r\n", n
        }
    }' >"$work/bulk/BULK.CMD"
fi
