#!/bin/sh
# Builds the Debian package with cpack -G DEB into a temporary folder and
# checks it with lintian, Debian's own package checker: no error and no
# warning may remain. Skips (status 77) where lintian is not installed.
#   lintian-test.sh CPACK BUILD_DIR
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
cpack=$1 build=$2
. "$(dirname "$0")/expected-files.sh"

if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIPPED: lintian is not installed (apt-get install lintian)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$(build_package "$cpack" "$build" "$work")
set -- "$deb"

# Errors and warnings fail; the informational tags are shown as well.
status=0
lintian --fail-on error,warning --display-info "$1" >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings in $(basename "$1") (status $status)"
echo "lintian finds no error and no warning in $(basename "$1")"
