#!/bin/sh
# Runs the walkthrough of doc/walkthrough.md as written, against an installation in a
# temporary folder instead of the real prefix, and checks that every command
# shown with "$ " in front gives exactly the output shown below it. The first
# block (building and installing the package) is left out. PREFIX is the
# route's: /usr for the Debian package, or /usr/local for cmake --install,
# after which the walkthrough says to read /usr/local/ for /usr/. /usr/ and
# /tmp/pg in the commands become that prefix in the temporary folder and a
# scratch folder there. DOCUMENT, a path in SOURCE_DIR, runs another
# document's commands the same way, from its first block on.
#   walkthrough-test.sh CMAKE BUILD_DIR SOURCE_DIR PREFIX [DOCUMENT]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
cmake=$1 build=$2 source=$3 prefix=$4 document=${5:-doc/walkthrough.md}
skipped=0
[ "$document" = doc/walkthrough.md ] && skipped=1
. "$(dirname "$0")/expected-files.sh"

# The examples' README shows the check's verdicts, which under an emulator
# are of a check that looks at the host's /bin/sh and at a stand-in for the
# program: they run natively and on the target.
if [ -n "${BBSPG_EMULATOR:-}" ] && [ "$document" != doc/walkthrough.md ]; then
    echo "SKIPPED: under qemu-user the check judges the host's /bin/sh and a stand-in for the program"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work$prefix" --strip >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
# A cross build runs the installed programs under its emulator, also by the
# links the walkthrough makes to them.
if [ -n "${BBSPG_EMULATOR:-}" ]; then
    for program in bbspg bbspg-check; do
        mv "$work$prefix/bin/$program" "$work/$program-target"
        stand_in "$work/$program-target" "$work$prefix/bin/$program"
    done
fi

# The indented blocks of the section, each ended by a line "@@END".
walkthrough=$source/$document
awk '/^    / { if (blank && open) print ""; blank = 0; open = 1; print substr($0, 5); next }
     /^$/ { if (open) blank = 1; next }
     { if (open) print "@@END"; open = 0; blank = 0 }
     END { if (open) print "@@END" }' "$walkthrough" >"$work/blocks"
[ -s "$work/blocks" ] || fail "$document shows no commands"
[ "$prefix" = /usr ] ||
    tr '\n' ' ' <"$walkthrough" | grep -q "\`$prefix/bin/bbspg\`" ||
    fail "$document does not say where the program is after an installation in $prefix"

# A script that runs the blocks in order, and the output it must give: setup
# blocks run quietly, each "$ " command behind a marker line.
awk -v script="$work/script" -v expected="$work/expected" -v commands="$work/commands" -v skipped="$skipped" '
    /^@@END$/ { if (kind == "setup") print "} >/dev/null" >script; kind = ""; next }
    kind == "" && /^\$ / { kind = "shown" }
    kind == "" { kind = (blocks++ < skipped) ? "skip" : "setup"; if (kind == "setup") print "{" >script }
    kind == "skip" { next }
    kind == "setup" { print >script; next }
    /^\$ / { shown++; print "echo @@ " shown >script; print substr($0, 3) >script
             print "@@ " shown ": " substr($0, 3) >commands; print "@@ " shown >expected; next }
    { print >expected }' "$work/blocks"
sed -i -e "s|/usr/|$work$prefix/|g" -e "s|/tmp/pg|$work/pg|g" "$work/script" "$work/expected"

(cd "$work" && sh "$work/script" 2>&1) | tr -d '\r' >"$work/actual"
# Under the emulator the program is a stand-in script, which the check
# rightly names as one: that finding is taken out of its report again.
if [ -n "${BBSPG_EMULATOR:-}" ]; then
    awk '/: warning: a script run by .*, not the program itself: / { dropped = 1; next }
         dropped && /^[0-9]+ errors?, [0-9]+ warnings?$/ {
             warnings = $3 - 1
             print $1 " " $2 " " warnings (warnings == 1 ? " warning" : " warnings")
             dropped = 0; next }
         { print }' "$work/actual" >"$work/actual.native"
    mv "$work/actual.native" "$work/actual"
fi
if ! diff "$work/expected" "$work/actual"; then
    cat "$work/commands"
    fail "the outputs of $document's commands differ from what it shows (< shown, > real)"
fi
echo "$document gives the outputs shown, for $(wc -l <"$work/commands") commands, installed in $prefix"
