#!/bin/sh
# No test includes a header of the platform's own folder (src/platform/
# private/) but those that put other system calls behind the seam (the
# fault injection, the fuzz targets, which link bbspg_platform_private) and
# the Windows suite's tests of the Windows part's own rules (where the
# command tail begins, which names are batch files), which only that part
# has. Every other test reaches the program through its public headers.
# Usage: private-includes-test.sh SOURCE_FOLDER
# SPDX-License-Identifier: GPL-2.0-or-later
set -u
root=$1
status=0
for header in $(cd "$root/src/platform/private" && find . -name '*.h' | sed 's|^\./||'); do
    found=$(grep -rnF "#include \"$header\"" "$root/tests" |
        grep -v -e "^$root/tests/fault/" -e "^$root/tests/windows/CommandLineTest.cpp:" \
            -e "^$root/tests/windows/BatchFileNameTest.cpp:")
    if [ -n "$found" ]; then
        echo "$header, a header of the platform's own folder, is included by a test:" >&2
        printf '%s\n' "$found" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "no test includes a header of the platform's own folder"
exit $status
