#!/bin/sh
# The start-up instructions on 64-bit ARM, beside the benchmark's figures:
# cross-builds the program and both static no-ops for arm64 into
# build-bench-arm64/, makes the same small setups and counts the
# instructions that each run executes under qemu-user (one instruction a
# translation block, each block logged as it runs). Needs the arm64 cross
# compiler, musl-dev:arm64 and qemu-user, as the arm64 preset does.
#   bench/arm64.sh
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench-arm64
work=$build/work

mkdir -p "$build"
cmake -S "$root/bench" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSPG_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" >"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; exit 1; }
cmake --build "$build" -j2 --target bbspg noop noop_musl >>"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; exit 1; }
program=$build/bbspg/bbspg
sh "$root/bench/make-inputs.sh" "$work" "$program" "$program" >/dev/null
mkdir -p "$work/noop" "$work/noop-musl"
cp "$build/noop" "$work/noop/NOOP"
cp "$build/noop_musl" "$work/noop-musl/NOOP"

instructions() {
    env -i PATH=/usr/bin:/bin HOME=/ LANG=C \
        qemu-aarch64 -cpu cortex-a53 -singlestep -d exec,nochain -D "$work/trace" "$@" </dev/null >/dev/null || true
    grep -c '^Trace' "$work/trace"
    rm -f "$work/trace"
}
musl=$(instructions "$work/noop-musl/NOOP")
glibc=$(instructions "$work/noop/NOOP")
relay=$(instructions "$work/relay/RELAY" I7ABC-1 5 0 12 I7XYZ HELLO)
sections=$(instructions "$work/sections/SECTIONS" I7ABC-1 5 0 3)
aarch64-linux-gnu-strip -o "$work/stripped" "$program"
size=$(stat -c %s "$work/stripped")

echo
echo "arm64 (qemu-user, Cortex-A53), instructions executed"
echo
echo "| start-up                |   bbspg  | musl no-op |   ×   | glibc no-op |   ×   |"
echo "|-------------------------|----------|------------|-------|-------------|-------|"
for row in "RunMode 2:$relay" "RunMode 1:$sections"; do
    awk -v l="${row%%:*}" -v v="${row#*:}" -v m="$musl" -v g="$glibc" 'BEGIN {
        printf "| instructions, %-9s | %8d | %10d | %5.2f | %11d | %5.2f |\n", l, v, m, v / m, g, v / g }'
done
# What the segments hold, without the padding that aligns the data segment
# to the 64 KiB pages that arm64 kernels may use.
held=$(aarch64-linux-gnu-readelf -lW "$work/stripped" | awk '$1 == "LOAD" { print $5 }' | while read -r n; do printf "%d\n" "$n"; done | awk '{ sum += $1 } END { print sum }')
met=$(awk -v s="$size" 'BEGIN { print s <= 65536 ? "met" : "not met" }')
echo
echo "bbspg for arm64 is $size bytes stripped (goal <= 64 KiB: $met), $held of them in its segments."
