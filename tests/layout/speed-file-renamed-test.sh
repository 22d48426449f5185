#!/bin/sh
# A source file built for speed (cmake/Musl.cmake) renamed in the program's
# source list but not in the speed list stops the configure, naming it, in
# place of building the program slower without a word. Runs on a copy of
# the source tree with FILE renamed there.
#   speed-file-renamed-test.sh CMAKE SOURCE WORK CXX FILE
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
cmake=$1 source=$2 work=$3 cxx=$4 file=$5
renamed=$(dirname "$file")/Renamed$(basename "$file")
rm -rf "$work"
mkdir -p "$work/source"
(cd "$source" && tar -cf - --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./obj-\* .) |
    tar -xf - -C "$work/source"
grep -q "$file" "$work/source/CMakeLists.txt" ||
    { echo "speed-file-renamed: CMakeLists.txt does not list $file"; exit 1; }
mv "$work/source/$file" "$work/source/$renamed"
sed -i "s|$file|$renamed|" "$work/source/CMakeLists.txt"
if "$cmake" -S "$work/source" -B "$work/build" -DCMAKE_CXX_COMPILER="$cxx" -DBBSPG_TESTS=OFF \
    >"$work/configure.log" 2>&1; then
    echo "speed-file-renamed: the configure with $file renamed went through"
    exit 1
fi
expected="cmake/Musl.cmake builds $file for speed, but the program has no such source file"
if ! tr -s ' \n' ' ' <"$work/configure.log" | grep -qF "$expected"; then
    echo "speed-file-renamed: the configure failed without saying: $expected"
    cat "$work/configure.log"
    exit 1
fi
rm -rf "$work"
