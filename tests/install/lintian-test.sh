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

# The package follows the policy of its changelog's date; a lintian older
# than that policy (Debian 12's knows 4.6.2 at most) reports the version as
# one it does not know. Only then is that one tag left out, and said so.
suppress=
standards=$(sed -n 's/^Standards-Version: *//p' "$out/$arch/bbspg/debian/control")
known=$(sed -n 's/^ *"version" *: *"\([0-9.]*\)".*/\1/p' /usr/share/lintian/data/debian-policy/releases.json 2>/dev/null |
    sort -V | tail -1)
if [ -n "$known" ] && dpkg --compare-versions "$standards" gt "$known"; then
    echo "this lintian knows the policy up to $known only, the package follows $standards: newer-standards-version left out"
    suppress="--suppress-tags newer-standards-version"
fi
status=0
# shellcheck disable=SC2086
lintian --pedantic -E -I --fail-on error,warning,info,pedantic,experimental $suppress "$1" \
    >"$out/$arch/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$out/$arch/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian finds fault with the packages of $(basename "$1") (status $status)"
echo "lintian --pedantic -E -I finds nothing in $(basename "$1") and its packages"
