#!/bin/sh
# The benchmark: builds the optimised program, its dynamically linked twin,
# the static no-ops (musl's, the limit of any program the BBS starts, and
# glibc's), the floor of the job (bench/floor.c: the program's system calls
# on these setups with the least work between them) and the runner into
# build-bench/, makes the inputs, checks that every case writes what it
# should, runs the cases side by side (interleaved, repeated, medians) and
# prints the figures beside their goals, each "met" or "not met".
#   bench/run.sh            the whole benchmark, a few minutes at most
#   BENCH_QUICK=1 bench/run.sh    fewer rounds, for trying a change
#   BENCH_PROGRAM=FILE bench/run.sh   measures another build of the program
#                                     (an older one, say) in place of this one
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
work=$build/work
rounds=5000
big_rounds=61
if [ "${BENCH_QUICK:-0}" = 1 ]; then
    rounds=500
    big_rounds=11
fi

say() { printf '%s\n' "$*" >&2; }

say "== building into $build"
mkdir -p "$build"
cmake -S "$root/bench" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSPG_WERROR=ON >"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; exit 1; }
cmake --build "$build" -j2 >>"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
runner=$build/bench_runner
program=${BENCH_PROGRAM:-$build/bbspg/bbspg}

say "== making the inputs in $work"
sh "$root/bench/make-inputs.sh" "$work" "$program" "$build/bbspg/bbspg_dynamic" "$build/floor"
# The no-op is copied like the program, so that both reach the page cache the
# same way (the resident size of a mapped file depends on it).
mkdir -p "$work/noop" "$work/noop-musl"
cp "$build/noop" "$work/noop/NOOP"
cp "$build/noop_musl" "$work/noop-musl/NOOP"

# Every run gets the same small environment, as a BBS daemon passes one (the
# C library's start-up reads it, the no-op's as well as the program's).
run_env() { env -i PATH=/usr/bin:/bin HOME=/ LANG=C "$@"; }

noop="$work/noop/NOOP"
noop_musl="$work/noop-musl/NOOP"
relay="$work/relay/RELAY I7ABC-1 5 0 12 I7XYZ HELLO"
sections="$work/sections/SECTIONS I7ABC-1 5 0 3"
floor_relay="$work/relay/FLOOR I7ABC-1 5 0 12 I7XYZ HELLO"
floor_sections="$work/sections/FLOORSEC I7ABC-1 5 0 3"
scan="$work/scan/SCAN I7ABC-1 5 0 3"
bulk="$work/bulk/BULK I7ABC-1 5 0 12 I7XYZ HELLO DL1AA F1CCC"

say "== checking what each case writes"
check() {  # NAME STATUS EXPECTED-FILE COMMAND...
    name=$1 want_status=$2 want=$3
    shift 3
    status=0
    run_env "$@" </dev/null >"$work/$name.out" || status=$?
    if [ "$status" != "$want_status" ] || ! cmp -s "$work/$name.out" "$want"; then
        say "bench: case $name wrote something else or ended with $status (want $want_status)"
        exit 1
    fi
}
printf 'SP I7XYZ < HELLO\r\nHello \n\rthis is the BBS\n\r/EX\r\nB\r\n' >"$work/relay.want"
printf 'Welcome to the BBS.\r\nType H for help, L to list the new messages and B to leave.\r\nHave a good time.\r\n' \
    >"$work/sections.want"
printf 'ok\r\n' >"$work/noop.want"
tail -n 20 "$work/scan/SCAN.TXT" >"$work/scan.want"
# Argument values hold no "&" and no line comes near 255 characters, so a
# plain substitution gives what the six passes give.
sed -e 's/,/\n\r/g' -e 's/&1/I7XYZ/g' -e 's/&2/HELLO/g' -e 's/&3/DL1AA/g' -e 's/&4/F1CCC/g' -e 's/&5//g' \
    "$work/bulk/BULK.CMD" >"$work/bulk.want"
check noop 0 "$work/noop.want" $noop
check noop-musl 0 "$work/noop.want" $noop_musl
check relay 3 "$work/relay.want" $relay
check floor-relay 3 "$work/relay.want" $floor_relay
check relay-dyn 3 "$work/relay.want" "$work/relay-dyn/RELAY" I7ABC-1 5 0 12 I7XYZ HELLO
check sections 0 "$work/sections.want" $sections
check floor-sections 0 "$work/sections.want" $floor_sections
check sections-dyn 0 "$work/sections.want" "$work/sections-dyn/SECTIONS" I7ABC-1 5 0 3
check scan 0 "$work/scan.want" $scan
check bulk 3 "$work/bulk.want" $bulk
rm -f "$work"/*.out

load=$(cut -d' ' -f1-3 /proc/loadavg)
say "== start-up: $rounds rounds of the no-ops, the floor and bbspg in RunMode 2 and 1, interleaved"
rm -f "$work/startup.rec" "$work/scan.rec"
run_env "$runner" run "$rounds" "$work/startup.rec" \
    -- noop-musl $noop_musl -- noop $noop -- floor-relay $floor_relay -- relay $relay \
    -- floor-sections $floor_sections -- sections $sections
"$runner" summary "$work/startup.rec" >"$work/startup.sum"

say "== large files: $big_rounds rounds of the scan, the relay and cat, interleaved"
cat "$work/scan/SCAN.TXT" "$work/bulk/BULK.CMD" >/dev/null
run_env "$runner" run "$big_rounds" "$work/scan.rec" \
    -- scan $scan -- cat-scan /bin/cat "$work/scan/SCAN.TXT" \
    -- bulk $bulk -- cat-bulk /bin/cat "$work/bulk/BULK.CMD"
"$runner" summary "$work/scan.rec" >"$work/scan.sum"

say "== exact peak resident size, under ptrace"
run_env "$runner" peak 31 -- noop-musl $noop_musl -- noop $noop -- floor-relay $floor_relay -- relay $relay \
    -- floor-sections $floor_sections -- sections $sections >"$work/peak.sum"

say "== instructions, under callgrind"
instructions() {
    run_env valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" </dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
{
    echo "noop-musl $(instructions $noop_musl)"
    echo "noop $(instructions $noop)"
    echo "floor-relay $(instructions $floor_relay)"
    echo "relay $(instructions $relay)"
    echo "floor-sections $(instructions $floor_sections)"
    echo "sections $(instructions $sections)"
} >"$work/instructions.sum"

say "== heap allocations of the dynamically linked twin, under valgrind"
allocations() {
    run_env valgrind --tool=memcheck "$@" </dev/null 2>&1 >/dev/null |
        sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,
}
{
    echo "relay $(allocations "$work/relay-dyn/RELAY" I7ABC-1 5 0 12 I7XYZ HELLO)"
    echo "sections $(allocations "$work/sections-dyn/SECTIONS" I7ABC-1 5 0 3)"
} >"$work/heap.sum"

say "== sizes, stripped"
mkdir -p "$work/stripped"
stripped() {  # FILE: its size in bytes once stripped
    strip -o "$work/stripped/file" "$1" && stat -c %s "$work/stripped/file"
}
{
    echo "bbspg $(stripped "$program")"
    echo "noop-musl $(stripped "$build/noop_musl")"
    echo "noop $(stripped "$build/noop")"
    echo "floor $(stripped "$build/floor")"
} >"$work/size.sum"

field() {  # FILE NAME COLUMN
    awk -v n="$2" -v c="$3" '$1 == n { print $c }' "$1"
}
# The verdict on a figure: met when value <= limit.
verdict() {  # VALUE LIMIT
    awk -v v="$1" -v l="$2" 'BEGIN { print (v != "" && v + 0 <= l + 0) ? "met" : "not met" }'
}
# One start-up figure: the musl no-op, the floor, bbspg, bbspg's ratios to
# both, and the goal on the ratio to the no-op (none when GOAL is empty).
startup_row() {  # LABEL FILE FLOOR-NAME NAME COLUMN UNIT GOAL
    m=$(field "$2" noop-musl "$5") f=$(field "$2" "$3" "$5") v=$(field "$2" "$4" "$5")
    goal="shown, not a goal" met=""
    if [ -n "$7" ]; then
        goal="<= $7 x no-op" met=$(awk -v v="$v" -v m="$m" -v g="$7" 'BEGIN { print v <= g * m ? "met" : "not met" }')
    fi
    awk -v l="$1" -v m="$m" -v f="$f" -v v="$v" -v u="$6" -v goal="$goal" -v met="$met" 'BEGIN {
        printf "| %-28s | %10s %-3s | %10s %-3s | %10s %-3s | %5.2f | %5.2f | %-17s | %-7s |\n",
            l, m, u, f, u, v, u, v / m, v / f, goal, met }'
}
large_row() {  # LABEL NAME CAT-NAME GOAL
    v=$(field "$b" "$2" 2) c=$(field "$b" "$3" 2)
    met=$(awk -v v="$v" -v c="$c" -v g="$4" 'BEGIN { print v <= g * c ? "met" : "not met" }')
    awk -v l="$1" -v v="$v" -v c="$c" -v g="<= $4 x cat" -v met="$met" 'BEGIN {
        printf "| %-36s | %12s us | %12s us | %5.2f | %-12s | %-7s |\n", l, c, v, v / c, g, met }'
}
plain_row() {  # LABEL VALUE UNIT LIMIT GOAL-TEXT
    printf '| %-36s | %12s    | %12s %-2s | %5s | %-12s | %-7s |\n' "$1" "-" "$2" "$3" "-" "$5" "$(verdict "$2" "$4")"
}

cores=$(nproc)
musl=$(dpkg-query -W -f '${Version}' "musl-dev:$(dpkg --print-architecture)" 2>/dev/null || echo unknown)
echo
echo "bbspg benchmark, $(date -u +%Y-%m-%d), $cores cores, $(uname -sr), $(g++ -dumpfullversion), musl $musl, glibc $(getconf GNU_LIBC_VERSION | cut -d' ' -f2)"
echo "load average before the timed rounds: $load"
echo
echo "| start-up                     |   musl no-op   |     floor      |     bbspg      |x no-op|x floor| goal              |         |"
echo "|------------------------------|----------------|----------------|----------------|-------|-------|-------------------|---------|"
s=$work/startup.sum
p=$work/peak.sum
i=$work/instructions.sum
startup_row "wall time, RunMode 2" "$s" floor-relay relay 2 us 1.2
startup_row "wall time, RunMode 1" "$s" floor-sections sections 2 us 1.2
startup_row "peak RSS (VmHWM), RunMode 2" "$p" floor-relay relay 2 KiB 3
startup_row "peak RSS (VmHWM), RunMode 1" "$p" floor-sections sections 2 KiB 3
startup_row "  of it anonymous, RunMode 2" "$p" floor-relay relay 3 KiB ""
startup_row "  of it anonymous, RunMode 1" "$p" floor-sections sections 3 KiB ""
startup_row "instructions, RunMode 2" "$i" floor-relay relay 2 "" ""
startup_row "instructions, RunMode 1" "$i" floor-sections sections 2 "" ""
z=$work/size.sum
startup_row "size, stripped" "$z" floor bbspg 2 B ""
echo
echo "| large files, heap and size           |          cat    |        bbspg    |x cat  | goal         |         |"
echo "|--------------------------------------|-----------------|-----------------|-------|--------------|---------|"
b=$work/scan.sum
large_row "64 MiB section text, section at end" scan cat-scan 1.5
large_row "1,000,000-line command file relayed" bulk cat-bulk 3
h=$work/heap.sum
plain_row "heap allocations, RunMode 2 (twin)" "$(field "$h" relay 2)" "" 0 "0"
plain_row "heap allocations, RunMode 1 (twin)" "$(field "$h" sections 2)" "" 0 "0"
plain_row "size of bbspg, stripped" "$(field "$z" bbspg 2)" B 65536 "<= 64 KiB"
echo
awk -v g="$(field "$s" noop 2)" -v gp="$(field "$p" noop 2)" -v gi="$(field "$i" noop 2)" 'BEGIN {
    printf "The glibc no-op, for comparison: %s us, %s KiB peak, %s instructions.\n", g, gp, gi }'
echo
echo "Wall times are medians of $rounds interleaved rounds (start-up) and of $big_rounds rounds (large"
echo "files, against 'cat FILE >/dev/null' of the same file), from spawn to reaped child. The musl"
echo "no-op is a static C program that writes one line, linked as bbspg is; the floor makes"
echo "bbspg's system calls on these setups through the same musl wrappers and writes the same"
echo "bytes, with the least work between them. The peak RSS is VmHWM, read under ptrace as the"
echo "process exits (median of 31). Instructions are user-space instructions counted by callgrind:"
echo "shown, not a goal. Heap allocations are counted by valgrind's memcheck on bbspg_dynamic, a"
echo "twin linked from the same objects against the shared C library (valgrind cannot see malloc"
echo "inside a static program). Sizes are of stripped copies."
