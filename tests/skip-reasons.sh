#!/bin/sh
# Run by ctest after the tests (CTestCustom.cmake): for each test that did
# not run, prints the reason the test gave, so that it stands right below
# ctest's own list of skipped tests. A script test gives its reason on a line
# "SKIPPED: REASON" (or "SKIP: REASON"), a GoogleTest test on the lines after
# "...: Skipped".
#   skip-reasons.sh BUILD_DIR/Testing/Temporary
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
logs=$1

# ctest writes the list of tests that did not run before this runs, and the
# log of every test's output under a .tmp name that it renames only after.
skipped=$logs/LastTestsDisabled.log
[ -s "$skipped" ] || exit 0
output=
for name in LastTest.log.tmp LastTest.log; do
    if [ -f "$logs/$name" ]; then
        output=$logs/$name
        break
    fi
done
[ -n "$output" ] || exit 0

echo
echo "The tests that did not run, and why:"
# LastTestsDisabled.log holds "NUMBER:NAME" lines; the test log holds each
# test's output between "N/M Test: NAME" ... "Output:", a dashed line, and
# "<end of output>".
awk -F: 'FNR == NR { number[substr($0, length($1) + 2)] = $1; next }
    /^[0-9]+\/[0-9]+ Test: / {
        name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
        wanted = (name in number); inside = 0; reason = ""; after = 0; next
    }
    wanted && /^Output:$/ { inside = 1; getline; next }
    wanted && inside && /^<end of output>$/ {
        if (reason == "") reason = "(the test gave no reason)"
        printf "\t%3d - %s: %s\n", number[name], name, reason
        wanted = 0; inside = 0; next
    }
    wanted && inside {
        line = $0
        if (line ~ /^SKIP(PED)?: /) { sub(/^SKIP(PED)?: /, "", line); reason = reason (reason == "" ? "" : "; ") line; next }
        if (line ~ /: Skipped$/) { after = 1; next }
        if (after && (line == "" || line ~ /^\[/)) { after = 0; next }
        if (after) reason = reason (reason == "" ? "" : "; ") line
    }' "$skipped" "$output" | sort -n
