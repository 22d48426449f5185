#!/bin/sh
# Checks that the two native builds of debian-build.sh, from two folders at
# two times under two umasks, made the same upstream tarball and the same
# packages byte for byte, and that no file in them holds the path of either
# build folder.
# Skips (status 77) where the packages could not be built for lack of a tool.
#   reproducible-test.sh OUT
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
out=$1
. "$(dirname "$0")/expected-files.sh"

missing=$(debian_tools_missing)
if [ -n "$missing" ]; then
    echo "SKIPPED: $missing is not installed: no Debian package is built"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$out/first" && ls ./*.deb) >"$work/first"
(cd "$out/second-build" && ls ./*.deb) >"$work/second"
[ -s "$work/first" ] || fail "the first build made no package"
diff "$work/first" "$work/second" || fail "the two builds made packages of different names"

set -- "$out/first"/*.orig.tar.gz
[ -f "$1" ] || fail "the first build has no upstream tarball"
cmp "$1" "$out/second-build/$(basename "$1")" ||
    fail "$(basename "$1") differs between the two trees (modes, times or order of its files)"

while read -r deb; do
    cmp "$out/first/$deb" "$out/second-build/$deb" ||
        fail "$deb differs between the two builds (diffoscope shows where)"
    dpkg-deb -x "$out/first/$deb" "$work/root"
done <"$work/first"
for folder in "$out/first/bbspg" "$out/second-build/bbspg"; do
    ! grep -r -a -l -F "$folder" "$work/root" ||
        fail "the files above hold the build folder $folder"
done
echo "the two builds made the same $(wc -l <"$work/first") packages: $(tr '\n' ' ' <"$work/first")"
