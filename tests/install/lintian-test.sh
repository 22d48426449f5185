#!/bin/sh
# Checks the source package and the binary packages that debian-build.sh made
# with lintian, Debian's own package checker, as strictly as it checks:
# every tag, pedantic and experimental ones too, fails, but for those that
# debian/bbspg.lintian-overrides overrides with its reason.
# Skips (status 77) where lintian is not installed or no package was built.
#   lintian-test.sh OUT [ARCH]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
out=$1 arch=${2:-first}
. "$(dirname "$0")/expected-files.sh"

if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIPPED: lintian is not installed (apt-get install lintian)"
    exit 77
fi
missing=$(debian_tools_missing)
if [ -n "$missing" ]; then
    echo "SKIPPED: $missing is not installed: no Debian package is built"
    exit 77
fi

set -- "$out/$arch"/*.changes
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single .changes file in $out/$arch"
status=0
lintian --pedantic -E -I --fail-on error,warning,info,pedantic,experimental "$1" >"$out/$arch/lintian.log" 2>&1 ||
    status=$?
grep -v '^running with root privileges' "$out/$arch/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian finds fault with the packages of $(basename "$1") (status $status)"
echo "lintian --pedantic -E -I finds nothing in $(basename "$1") and its packages"
