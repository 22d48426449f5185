#!/bin/sh
# The zip for Windows: cpack -G ZIP makes it, and it holds bbspg.exe, the
# manual as text, the README and the example setups with their CR LF line
# ends, all in one folder.
# Usage: package-test.sh BUILD-FOLDER
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G ZIP -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
zip=$(ls "$scratch"/out/bbspg-*-windows-x86_64.zip)
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
top=$(basename "$zip" .zip)
status=0
for file in bbspg.exe bbspg.txt README.md COPYING examples/sections/SECTIONS.CFG examples/sections/SECTIONS.TXT \
    examples/sections/INF.SYS examples/relay/RELAY.CFG examples/relay/RELAY.CMD examples/exceptions/EXCEPT.CFG; do
    [ -f "$scratch/unpacked/$top/$file" ] || { echo "missing in the zip: $top/$file" >&2; status=1; }
done
for file in examples/sections/SECTIONS.CFG bbspg.txt; do
    if [ -f "$scratch/unpacked/$top/$file" ] && ! head -n 1 "$scratch/unpacked/$top/$file" | grep -q "$(printf '\r')\$"; then
        echo "$top/$file has lost its CR LF line ends" >&2
        status=1
    fi
done
if find "$scratch/unpacked" -name '*.sh' | grep -q .; then
    echo "the zip holds shell scripts, which do not run on Windows" >&2
    status=1
fi
[ "$(wc -c <"$scratch/unpacked/$top/examples/sections/INF.SYS" 2>/dev/null)" = 1080 ] ||
    { echo "the example user file does not hold three records" >&2; status=1; }
grep -q 'bbspg' "$scratch/unpacked/$top/bbspg.txt" 2>/dev/null || { echo "the manual text is empty" >&2; status=1; }
exit $status
