#!/bin/sh
# Writes a small BBS user file for trying the program out: one 360-byte
# record for each CALL:LANGUAGE given, the callsign at offset 0 (zero-padded)
# and the language byte at offset 93, every other byte zero.
#   make-user-file.sh FILE CALL:LANGUAGE...
# With -w in front of FILE the records take the 64-bit FBB layout instead:
# 380 bytes, the language at offset 109.
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
size=360 offset=93
if [ "${1:-}" = "-w" ]; then
    size=380 offset=109
    shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [-w] FILE CALL:LANGUAGE..." >&2; exit 2; }
file=$1
shift
: >"$file"
for entry in "$@"; do
    call=$(printf '%.7s' "${entry%%:*}")
    language=${entry#*:}
    # Callsign, then zeros up to the language byte, the byte, zeros to the end.
    printf '%s' "$call" >>"$file"
    head -c $((offset - ${#call})) /dev/zero >>"$file"
    printf "\\$(printf '%03o' "$language")" >>"$file"
    head -c $((size - offset - 1)) /dev/zero >>"$file"
done
