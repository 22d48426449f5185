#!/bin/sh
# The zip for Windows is the same bytes from every build of one source: the
# build folder's zip against that of a second build of the same source in
# another folder, made later, under another umask and in another time zone.
# A difference names the files of the zip that differ, then the entries'
# headers of both.
# Usage: reproducible-test.sh SOURCE-FOLDER BUILD-FOLDER TOOLCHAIN-FILE BUILD-TYPE
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=$1
build=$2
toolchain=$3
type=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a command, showing its output only when it fails.
quietly() {
    log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

second=$scratch/second-build-folder
quietly "$scratch/configure.log" cmake -S "$source" -B "$second" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE="$type" -DBBSPG_TESTS=OFF
(umask 0002 && quietly "$scratch/build.log" cmake --build "$second" -j4)

(cd "$build" && TZ=UTC quietly "$scratch/one.log" cpack -G ZIP -B "$scratch/one")
# Two seconds on, so that a time taken from the clock differs in a zip too.
sleep 2
(cd "$second" && umask 0002 && TZ=IST-5:30 quietly "$scratch/two.log" cpack -G ZIP -B "$scratch/two")
one=$(ls "$scratch"/one/bbspg-*-windows-x86_64.zip)
two=$(ls "$scratch"/two/bbspg-*-windows-x86_64.zip)
[ "$(basename "$one")" = "$(basename "$two")" ] || { echo "the zips are named $one and $two" >&2; exit 1; }
cmp -s "$one" "$two" && exit 0

echo "two builds of one source give different zips:" >&2
mkdir "$scratch/one/unpacked" "$scratch/two/unpacked"
(cd "$scratch/one/unpacked" && cmake -E tar xf "$one")
(cd "$scratch/two/unpacked" && cmake -E tar xf "$two")
diff -r -q "$scratch/one/unpacked" "$scratch/two/unpacked" | sed "s|$scratch/||g" >&2 || true
zipinfo -v "$one" | grep -v '^Archive:' >"$scratch/one.headers" || true
zipinfo -v "$two" | grep -v '^Archive:' >"$scratch/two.headers" || true
diff -u "$scratch/one.headers" "$scratch/two.headers" | head -n 60 >&2 || true
exit 1
