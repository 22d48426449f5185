#!/bin/sh
# Measures what a static PIE would cost the program: builds it twice with
# the hardening flags of dpkg-buildflags, once as the package links it
# (static, not position independent) and once as a static PIE, and runs both
# beside a static no-op with the benchmark's runner (bench/runner.c): the
# median start-up wall time of RunMode 2 over ROUNDS interleaved runs, and
# the exact peak resident size (VmHWM) with its anonymous part.
#   static-pie-cost.sh [ROUNDS]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
rounds=${1:-3000}
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for variant in static static-pie; do
    if [ "$variant" = static ]; then
        options="hardening=+all hardening=-pie"
    else
        options="hardening=+all"
    fi
    flags() {
        DEB_BUILD_MAINT_OPTIONS=$options dpkg-buildflags --get "$1"
    }
    CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
        cmake -S "$source" -B "$work/$variant" -DBBSPG_TESTS=OFF -DCMAKE_BUILD_TYPE=None >/dev/null
    # The build links with -static; the PIE links with -static-pie instead.
    [ "$variant" = static ] ||
        sed -i 's/ -static / -static-pie /' "$work/$variant/CMakeFiles/bbspg.dir/link.txt"
    cmake --build "$work/$variant" -j2 --target bbspg >"$work/$variant.log" 2>&1 ||
        { cat "$work/$variant.log"; exit 1; }
    mkdir "$work/run-$variant"
    cp "$source/examples/relay/RELAY.CFG" "$source/examples/relay/RELAY.CMD" "$work/run-$variant/"
    strip -o "$work/run-$variant/RELAY" "$work/$variant/bbspg"
    file "$work/run-$variant/RELAY" | sed "s|$work/run-||"
done
printf '#include <unistd.h>\nint main(void) { return write(1, "x\\r\\n", 3) != 3; }\n' >"$work/noop.c"
cc -O2 -static "$work/noop.c" -o "$work/noop"
cc -O2 -static "$source/bench/runner.c" -o "$work/runner"

relay="I7ABC-1 5 0 12 I7XYZ 10"
# shellcheck disable=SC2086
"$work/runner" run "$rounds" "$work/runs" -- static "$work/run-static/RELAY" $relay \
    -- static-pie "$work/run-static-pie/RELAY" $relay -- no-op "$work/noop" >/dev/null
echo "case, median wall time in us, median peak RSS from wait4 in KiB, runs, statuses:"
"$work/runner" summary "$work/runs"
echo "case, median VmHWM in KiB, of it anonymous, file-backed:"
# shellcheck disable=SC2086
"$work/runner" peak 51 -- static "$work/run-static/RELAY" $relay \
    -- static-pie "$work/run-static-pie/RELAY" $relay -- no-op "$work/noop"
ls -l "$work/run-static/RELAY" "$work/run-static-pie/RELAY" | awk '{ print $5, $NF }' | sed "s|$work/run-||"
