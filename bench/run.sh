#!/bin/sh
# The benchmark: builds the optimised program, its dynamically linked twin,
# the static no-ops (musl's, the true limit, and glibc's) and the runner
# into build-bench/, makes the inputs, checks that every case writes what it
# should, runs the cases side by side (interleaved, repeated, medians) and
# prints the tables of ratios and the sizes of the executables.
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
cmake --build "$build" -j2 >>"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
runner=$build/bench_runner
program=${BENCH_PROGRAM:-$build/bbspg/bbspg}

say "== making the inputs in $work"
sh "$root/bench/make-inputs.sh" "$work" "$program" "$build/bbspg/bbspg_dynamic"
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
check relay-dyn 3 "$work/relay.want" "$work/relay-dyn/RELAY" I7ABC-1 5 0 12 I7XYZ HELLO
check sections 0 "$work/sections.want" $sections
check sections-dyn 0 "$work/sections.want" "$work/sections-dyn/SECTIONS" I7ABC-1 5 0 3
check scan 0 "$work/scan.want" $scan
check bulk 3 "$work/bulk.want" $bulk
rm -f "$work"/*.out

say "== start-up: $rounds rounds of both no-ops, RunMode 2, RunMode 1, interleaved"
rm -f "$work/startup.rec" "$work/scan.rec"
run_env "$runner" run "$rounds" "$work/startup.rec" \
    -- noop-musl $noop_musl -- noop $noop -- relay $relay -- sections $sections
"$runner" summary "$work/startup.rec" >"$work/startup.sum"

say "== large files: $big_rounds rounds of the scan, the relay and cat, interleaved"
cat "$work/scan/SCAN.TXT" "$work/bulk/BULK.CMD" >/dev/null
run_env "$runner" run "$big_rounds" "$work/scan.rec" \
    -- scan $scan -- cat-scan /bin/cat "$work/scan/SCAN.TXT" \
    -- bulk $bulk -- cat-bulk /bin/cat "$work/bulk/BULK.CMD"
"$runner" summary "$work/scan.rec" >"$work/scan.sum"

say "== exact peak resident size, under ptrace"
run_env "$runner" peak 5 -- noop-musl $noop_musl -- noop $noop -- relay $relay -- sections $sections \
    >"$work/peak.sum"

say "== instructions, under callgrind"
instructions() {
    run_env valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" </dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
{
    echo "noop-musl $(instructions $noop_musl)"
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

say "== sizes, stripped"
mkdir -p "$work/stripped"
stripped() {  # FILE: its size in bytes once stripped
    strip -o "$work/stripped/file" "$1" && stat -c %s "$work/stripped/file"
}
{
    echo "bbspg $(stripped "$program")"
    echo "noop-musl $(stripped "$build/noop_musl")"
    echo "noop $(stripped "$build/noop")"
} >"$work/size.sum"

field() {  # FILE NAME COLUMN
    awk -v n="$2" -v c="$3" '$1 == n { print $c }' "$1"
}
# One figure of the program against the musl no-op and the glibc no-op.
startup_row() {  # LABEL FILE NAME COLUMN UNIT GOAL
    awk -v l="$1" -v v="$(field "$2" "$3" "$4")" -v m="$(field "$2" noop-musl "$4")" \
        -v g="$(field "$2" noop "$4")" -v u="$5" -v goal="$6" 'BEGIN {
        printf "| %-36s | %10s %-3s | %10s %-3s | %5.2f | %10s %-3s | %5.2f | %-7s |\n",
            l, v, u, m, u, v / m, g, u, v / g, goal }'
}
row() {  # LABEL VALUE LIMIT UNIT GOAL
    awk -v l="$1" -v v="$2" -v m="$3" -v u="$4" -v g="$5" 'BEGIN {
        printf "| %-38s | %12s %-3s | %12s %-3s | %5.2f | %-6s |\n", l, v, u, m, u, v / m, g }'
}

cores=$(nproc)
musl=$(dpkg-query -W -f '${Version}' "musl-dev:$(dpkg --print-architecture)" 2>/dev/null || echo unknown)
echo
echo "bbspg benchmark, $(date -u +%Y-%m-%d), $cores cores, $(uname -sr), $(g++ -dumpfullversion), musl $musl, glibc $(getconf GNU_LIBC_VERSION | cut -d' ' -f2)"
echo
echo "| start-up                             |     bbspg      |   musl no-op   |   ×   |  glibc no-op   |   ×   | goal    |"
echo "|--------------------------------------|----------------|----------------|-------|----------------|-------|---------|"
s=$work/startup.sum
startup_row "wall time, RunMode 2" "$s" relay 2 us "<= 1.2"
startup_row "wall time, RunMode 1" "$s" sections 2 us "<= 1.2"
i=$work/instructions.sum
startup_row "instructions, RunMode 2" "$i" relay 2 "" "<= 5"
startup_row "instructions, RunMode 1" "$i" sections 2 "" "<= 5"
p=$work/peak.sum
startup_row "peak RSS (VmHWM at exit), RunMode 2" "$p" relay 2 KiB "<= 3"
startup_row "peak RSS (VmHWM at exit), RunMode 1" "$p" sections 2 KiB "<= 3"
startup_row "  of it anonymous, RunMode 2" "$p" relay 3 KiB ""
startup_row "  of it anonymous, RunMode 1" "$p" sections 3 KiB ""
startup_row "peak RSS from wait4, RunMode 2" "$s" relay 3 KiB ""
z=$work/size.sum
startup_row "size, stripped" "$z" bbspg 2 B ""
awk -v r="$(field "$i" relay 2)" -v s="$(field "$i" sections 2)" -v m="$(field "$i" noop-musl 2)" 'BEGIN {
    printf "\nThe program'"'"'s own instructions (bbspg less the musl no-op): RunMode 2 %d, RunMode 1 %d (goal <= 3300).\n", r - m, s - m }'
echo
echo "| large files and the heap               |      bbspg       |      limit       |   ×   | goal   |"
echo "|----------------------------------------|------------------|------------------|-------|--------|"
b=$work/scan.sum
row "64 MiB section text, section at end" "$(field "$b" scan 2)" "$(field "$b" cat-scan 2)" us "<= 1.5"
row "1,000,000-line command file relayed" "$(field "$b" bulk 2)" "$(field "$b" cat-bulk 2)" us "<= 3"
h=$work/heap.sum
printf '| %-38s | %12s     | %12s     | %5s | %-6s |\n' "heap allocations, RunMode 2 (twin)" "$(field "$h" relay 2)" "-" "-" "0"
printf '| %-38s | %12s     | %12s     | %5s | %-6s |\n' "heap allocations, RunMode 1 (twin)" "$(field "$h" sections 2)" "-" "-" "0"
echo
echo "Wall times are medians of $rounds interleaved runs (start-up) and of $big_rounds runs (large files,"
echo "against 'cat FILE >/dev/null' of the same file); the limits for start-up are a static C program"
echo "that writes one line, linked against musl and against glibc. Instructions are user-space"
echo "instructions counted by callgrind. The peak RSS is VmHWM, read under ptrace as the process"
echo "exits; wait4's figure comes from counters that the kernel keeps per CPU and may round by a"
echo "few hundred KiB, and covers the spawning process's pages too. Heap allocations are counted by"
echo "valgrind's memcheck on bbspg_dynamic, a twin linked from the same objects against the shared"
echo "C library (valgrind cannot see malloc inside a static program). Sizes are of stripped copies."
