#!/bin/sh
# Makes the wine prefix for the tests of the build for Windows and starts
# bbspg.exe in it once; fails with a plain message where wine cannot start
# a Windows program.
# Usage: make-prefix.sh "EMULATOR WORDS" BBSPG.EXE READY-FILE
# SPDX-License-Identifier: GPL-2.0-or-later
set -u
emulator=$(printf '%s' "$1" | tr ';' ' ')
program=$2
ready=$3
rm -f "$ready"
# wineboot makes the prefix on the first start; the server then ends.
$emulator wineboot --init >/dev/null 2>&1
"$WINESERVER" -w
banner=$($emulator "$program" 2>&1 | tr -d '\r')
if ! printf '%s\n' "$banner" | grep -q '^Multipurpose PG for FBB BBS$'; then
    echo "wine cannot start Windows programs here: '$emulator $program' gave:" >&2
    printf '%s\n' "$banner" >&2
    exit 1
fi
touch "$ready"
