#!/bin/sh
# The benchmark: builds the optimised program, its dynamically linked twin,
# the static no-op and the runner into build-bench/, makes the inputs, checks
# that every case writes what it should, runs the cases side by side
# (interleaved, repeated, medians) and prints one table of ratios.
#   bench/run.sh            the whole benchmark, a few minutes at most
#   BENCH_QUICK=1 bench/run.sh    fewer rounds, for trying a change
#   BENCH_PROGRAM=FILE bench/run.sh   measures another build of the program
#                                     (an older one, say) in place of this one
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
work=$build/work
rounds=2000
big_rounds=21
if [ "${BENCH_QUICK:-0}" = 1 ]; then
    rounds=300
    big_rounds=7
fi

say() { printf '%s\n' "$*" >&2; }

say "== building into $build"
mkdir -p "$build"
cmake -S "$root/bench" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSPG_WERROR=ON >"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; exit 1; }
cmake --build "$build" -j4 >>"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
runner=$build/bench_runner
program=${BENCH_PROGRAM:-$build/bbspg/bbspg}

say "== making the inputs in $work"
sh "$root/bench/make-inputs.sh" "$work" "$program" "$build/bbspg/bbspg_dynamic"
# The no-op is copied like the program, so that both reach the page cache the
# same way (the resident size of a mapped file depends on it).
mkdir -p "$work/noop"
cp "$build/noop" "$work/noop/NOOP"

# Every run gets the same small environment, as a BBS daemon passes one (the
# C library's start-up reads it, the no-op's as well as the program's).
run_env() { env -i PATH=/usr/bin:/bin HOME=/ LANG=C "$@"; }

noop="$work/noop/NOOP"
relay="$work/relay/RELAY I7ABC-1 5 0 12 I7XYZ HELLO"
sections="$work/sections/SECTIONS I7ABC-1 5 0 3"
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
check relay 3 "$work/relay.want" $relay
check relay-dyn 3 "$work/relay.want" "$work/relay-dyn/RELAY" I7ABC-1 5 0 12 I7XYZ HELLO
check sections 0 "$work/sections.want" $sections
check sections-dyn 0 "$work/sections.want" "$work/sections-dyn/SECTIONS" I7ABC-1 5 0 3
check scan 0 "$work/scan.want" $scan
check bulk 3 "$work/bulk.want" $bulk
rm -f "$work"/*.out

say "== start-up: $rounds rounds of no-op, RunMode 2, RunMode 1, interleaved"
rm -f "$work/startup.rec" "$work/scan.rec"
run_env "$runner" run "$rounds" "$work/startup.rec" \
    -- noop $noop -- relay $relay -- sections $sections
"$runner" summary "$work/startup.rec" >"$work/startup.sum"

say "== large files: $big_rounds rounds of the scan, the relay and cat, interleaved"
cat "$work/scan/SCAN.TXT" "$work/bulk/BULK.CMD" >/dev/null
run_env "$runner" run "$big_rounds" "$work/scan.rec" \
    -- scan $scan -- cat-scan /bin/cat "$work/scan/SCAN.TXT" \
    -- bulk $bulk -- cat-bulk /bin/cat "$work/bulk/BULK.CMD"
"$runner" summary "$work/scan.rec" >"$work/scan.sum"

say "== exact peak resident size, under ptrace"
run_env "$runner" peak 5 -- noop $noop -- relay $relay -- sections $sections >"$work/peak.sum"

say "== instructions, under callgrind"
instructions() {
    run_env valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" </dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
{
    echo "noop $(instructions $noop)"
    echo "relay $(instructions $relay)"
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

field() {  # FILE NAME COLUMN
    awk -v n="$2" -v c="$3" '$1 == n { print $c }' "$1"
}
row() {  # LABEL VALUE LIMIT UNIT GOAL
    awk -v l="$1" -v v="$2" -v m="$3" -v u="$4" -v g="$5" 'BEGIN {
        printf "| %-38s | %12s %-3s | %12s %-3s | %5.2f | %-6s |\n", l, v, u, m, u, v / m, g }'
}

cores=$(nproc)
echo
echo "bbspg benchmark, $(date -u +%Y-%m-%d), $cores cores, $(uname -sr), $(g++ -dumpfullversion) and glibc $(getconf GNU_LIBC_VERSION | cut -d' ' -f2)"
echo
echo "| figure                                 |      bbspg       |      limit       | ratio | goal   |"
echo "|----------------------------------------|------------------|------------------|-------|--------|"
s=$work/startup.sum
row "start-up wall time, RunMode 2" "$(field "$s" relay 2)" "$(field "$s" noop 2)" us "<= 1.1"
row "start-up wall time, RunMode 1" "$(field "$s" sections 2)" "$(field "$s" noop 2)" us "<= 1.1"
i=$work/instructions.sum
row "instructions, RunMode 2" "$(field "$i" relay 2)" "$(field "$i" noop 2)" "" "<= 1.25"
row "instructions, RunMode 1" "$(field "$i" sections 2)" "$(field "$i" noop 2)" "" "<= 1.25"
row "peak RSS from wait4, RunMode 2" "$(field "$s" relay 3)" "$(field "$s" noop 3)" KiB "<= 1.1"
row "peak RSS from wait4, RunMode 1" "$(field "$s" sections 3)" "$(field "$s" noop 3)" KiB "<= 1.1"
p=$work/peak.sum
row "peak RSS exact (VmHWM), RunMode 2" "$(field "$p" relay 2)" "$(field "$p" noop 2)" KiB "<= 1.1"
row "peak RSS exact (VmHWM), RunMode 1" "$(field "$p" sections 2)" "$(field "$p" noop 2)" KiB "<= 1.1"
row "  of it anonymous, RunMode 2" "$(field "$p" relay 3)" "$(field "$p" noop 3)" KiB ""
row "  of it anonymous, RunMode 1" "$(field "$p" sections 3)" "$(field "$p" noop 3)" KiB ""
b=$work/scan.sum
row "64 MiB section text, section at end" "$(field "$b" scan 2)" "$(field "$b" cat-scan 2)" us "<= 2"
row "1,000,000-line command file relayed" "$(field "$b" bulk 2)" "$(field "$b" cat-bulk 2)" us "<= 3"
h=$work/heap.sum
printf '| %-38s | %12s     | %12s     | %5s | %-6s |\n' "heap allocations, RunMode 2 (twin)" "$(field "$h" relay 2)" "-" "-" "0"
printf '| %-38s | %12s     | %12s     | %5s | %-6s |\n' "heap allocations, RunMode 1 (twin)" "$(field "$h" sections 2)" "-" "-" "0"
echo
echo "Wall times are medians of $rounds interleaved runs (start-up) and of $big_rounds runs (large files,"
echo "against 'cat FILE >/dev/null' of the same file); the limit for start-up is a static C program"
echo "that writes one line. Instructions are user-space instructions counted by callgrind. wait4's"
echo "peak RSS comes from counters that the kernel keeps per CPU and may round by a few hundred KiB;"
echo "the exact figure is VmHWM, read under ptrace as the process exits. Heap allocations are counted"
echo "by valgrind's memcheck on bbspg_dynamic, a twin linked from the same objects against the shared"
echo "C library (valgrind cannot see malloc inside a static program)."
