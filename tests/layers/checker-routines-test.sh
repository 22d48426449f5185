#!/bin/sh
# No file of the program defines a routine that a header of the checker's
# inspection declares: what the checker needs of the program is a fact the
# program has for itself, and what it needs beyond that is the checker's own
# code. A routine counts as defined where a line of the program's sources
# begins with its return type (or an attribute) and holds its name and a
# "(", and does not end in ";" (a declaration). The names after SOURCE_FOLDER are not looked for.
# Usage: checker-routines-test.sh SOURCE_FOLDER [NAME...]
# SPDX-License-Identifier: GPL-2.0-or-later
set -u
root=$1
shift
status=0
names=$(find "$root/src/platform/inspect" -name '*.h' -exec cat {} + |
    sed -n 's/^\(\[\[[^]]*\]\] *\)\{0,1\}[A-Za-z_][^(;{}=#]*[ *&]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\2/p' | sort -u)
program="$root/src/text $root/src/config $root/src/actions $root/src/driver"
program="$program $(find "$root/src/platform" -mindepth 1 -maxdepth 1 ! -name inspect)"
for name in $names; do
    case " $* " in *" $name "*) continue ;; esac
    found=$(grep -rnE --include='*.cpp' --include='*.h' "^(\[\[[^]]*\]\] *)?[A-Za-z_].*[ *&]$name\(" $program | grep -v ';[[:space:]]*$')
    if [ -n "$found" ]; then
        echo "$name, which the checker's inspection declares, is defined in the program's files:" >&2
        printf '%s\n' "$found" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "no program file defines a routine of the checker's inspection"
exit $status
