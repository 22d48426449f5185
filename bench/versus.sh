#!/bin/sh
# Builds of the program side by side: each gets the benchmark's setups of its
# own (in build-bench/versus/a, b, ...: paths of the same length), must write
# what the first writes, and all run interleaved in the same rounds: a
# typical start in RunMode 2 and RunMode 1, a start whose caller is the last
# of 20 exceptions, the 64 MiB section scan and the 1,000,000-line relay.
# Prints each case's median wall time per build and its ratio to the first's.
# For telling whether a change (a fast path against the plain one, say) pays
# in wall time; bench/run.sh makes the large inputs once, which this reuses.
#   bench/versus.sh PROGRAM-A PROGRAM-B [PROGRAM...]
#   VERSUS_ROUNDS=N VERSUS_BIG_ROUNDS=N bench/versus.sh ...   (5000 and 61)
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
rounds=${VERSUS_ROUNDS:-5000}
big_rounds=${VERSUS_BIG_ROUNDS:-61}
[ $# -ge 2 ] || { echo "usage: bench/versus.sh PROGRAM-A PROGRAM-B [PROGRAM...]" >&2; exit 2; }
[ $# -le 5 ] || { echo "bench/versus.sh: at most five programs" >&2; exit 2; }

say() { printf '%s\n' "$*" >&2; }
mkdir -p "$build"
cmake -S "$root/bench" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/versus.log" 2>&1 &&
    cmake --build "$build" -j2 --target bench_runner >>"$build/versus.log" 2>&1 ||
    { cat "$build/versus.log" >&2; exit 1; }
runner=$build/bench_runner
run_env() { env -i PATH=/usr/bin:/bin HOME=/ LANG=C "$@"; }

say "== making the setups in $build/versus"
names=""
n=0
for program in "$@"; do
    name=$(printf '%s' abcde | cut -c$((n + 1)))
    n=$((n + 1))
    tree=$build/versus/$name
    # The large inputs do not depend on the program: linked, not made again.
    for big in scan/SCAN.TXT bulk/BULK.CMD; do
        if [ -f "$build/work/$big" ] && [ ! -f "$tree/$big" ]; then
            mkdir -p "$tree/$(dirname "$big")"
            ln "$build/work/$big" "$tree/$big" 2>/dev/null || cp "$build/work/$big" "$tree/$big"
        fi
    done
    sh "$root/bench/make-inputs.sh" "$tree" "$program" "$program"
    names="$names $name"
done

case_of() {  # KIND NAME: the command line of that case
    t=$build/versus/$2
    case $1 in
    relay) echo "$t/relay/RELAY I7ABC-1 5 0 12 I7XYZ HELLO" ;;
    sections) echo "$t/sections/SECTIONS I7ABC-1 5 0 3" ;;
    last) echo "$t/last/LAST I7ABC-1 5 0 12 I7XYZ HELLO" ;;
    scan) echo "$t/scan/SCAN I7ABC-1 5 0 3" ;;
    bulk) echo "$t/bulk/BULK I7ABC-1 5 0 12 I7XYZ HELLO DL1AA F1CCC" ;;
    esac
}

say "== checking that every build writes what the first writes"
first=${names# }
first=${first%% *}
for kind in relay sections last scan bulk; do
    for name in $names; do
        status=0
        # shellcheck disable=SC2046 # the case is a command line, split into its words
        run_env $(case_of $kind $name) </dev/null >"$build/versus/$kind-$name.out" || status=$?
        echo "$status" >>"$build/versus/$kind-$name.out"
        if ! cmp -s "$build/versus/$kind-$first.out" "$build/versus/$kind-$name.out"; then
            say "bench/versus.sh: build $name writes something else than build $first in case $kind"
            exit 1
        fi
    done
done
rm -f "$build/versus"/*.out

load=$(cut -d' ' -f1-3 /proc/loadavg)
small=""
big=""
for name in $names; do
    for kind in relay sections last; do small="$small -- $kind-$name $(case_of $kind $name)"; done
    for kind in scan bulk; do big="$big -- $kind-$name $(case_of $kind $name)"; done
done
rm -f "$build/versus/small.rec" "$build/versus/big.rec"
say "== $rounds interleaved rounds of the starts"
run_env "$runner" run "$rounds" "$build/versus/small.rec" $small
say "== $big_rounds interleaved rounds of the large files"
run_env "$runner" run "$big_rounds" "$build/versus/big.rec" $big
"$runner" summary "$build/versus/small.rec" >"$build/versus/sum"
"$runner" summary "$build/versus/big.rec" >>"$build/versus/sum"

echo
echo "median wall time in us, $rounds rounds (starts) and $big_rounds rounds (large files), load average $load"
n=0
for program in "$@"; do
    echo "  $(printf '%s' abcde | cut -c$((n + 1))): $program"
    n=$((n + 1))
done
echo
printf '| %-22s |' case
for name in $names; do printf ' %12s |' "$name"; done
for name in $names; do [ $name = $first ] || printf ' %6s |' "$name/$first"; done
echo
for kind in relay sections last scan bulk; do
    label=$kind
    case $kind in
    relay) label="start, RunMode 2" ;;
    sections) label="start, RunMode 1" ;;
    last) label="start, caller 20th" ;;
    scan) label="64 MiB section scan" ;;
    bulk) label="1,000,000-line relay" ;;
    esac
    printf '| %-22s |' "$label"
    for name in $names; do printf ' %12s |' "$(awk -v c="$kind-$name" '$1 == c { print $2 }' "$build/versus/sum")"; done
    for name in $names; do
        [ $name = $first ] && continue
        awk -v a="$kind-$first" -v b="$kind-$name" '$1 == a { x = $2 } $1 == b { y = $2 }
            END { printf " %6.3f |", y / x }' "$build/versus/sum"
    done
    echo
done
