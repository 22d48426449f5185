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

if [ ! -d "$out/$arch" ]; then
    echo "SKIPPED: no package was built here (install.debian_build says why)"
    exit 77
fi
set -- "$out/$arch"/*.changes
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single .changes file in $out/$arch"

# The package follows the policy of its changelog's date and names what it
# links statically in the field of that policy, Static-Built-Using; a lintian
# older than both (Debian 12's knows the policy up to 4.6.2 and not that
# field) reports them as unknown to it. Only then are those tags left out,
# and said so: Debian 13's lintian knows both and finds nothing.
suppress=
unknown=
standards=$(sed -n 's/^Standards-Version: *//p' "$out/$arch/bbspg/debian/control")
known=$(sed -n 's/^ *"version" *: *"\([0-9.]*\)".*/\1/p' /usr/share/lintian/data/debian-policy/releases.json 2>/dev/null |
    sort -V | tail -1)
if [ -n "$known" ] && dpkg --compare-versions "$standards" gt "$known"; then
    echo "this lintian knows the policy up to $known only, the package follows $standards: newer-standards-version left out"
    suppress="--suppress-tags newer-standards-version"
fi
if [ -f /usr/share/lintian/data/fields/binary-fields ] &&
    ! grep -q -x 'Static-Built-Using' /usr/share/lintian/data/fields/binary-fields; then
    echo "this lintian does not know the field Static-Built-Using: its unknown-field left out"
    unknown='^W: bbspg(-dbgsym)?: unknown-field Static-Built-Using$'
fi
status=0
# shellcheck disable=SC2086
lintian --pedantic -E -I --fail-on error,warning,info,pedantic,experimental $suppress "$1" \
    >"$out/$arch/lintian.log" 2>&1 || status=$?
grep -v -e '^running with root privileges' "$out/$arch/lintian.log" | grep -v -E "${unknown:-^\$}" |
    grep -v -x -E 'N: 0 hints overridden.*' >"$out/$arch/lintian.left" || true
cat "$out/$arch/lintian.left"
# Only the tags left out may have made lintian fail.
if [ "$status" -ne 0 ] && { [ -z "$unknown" ] || grep -q -E '^[A-Z]: ' "$out/$arch/lintian.left"; }; then
    fail "lintian finds fault with the packages of $(basename "$1") (status $status)"
fi
echo "lintian --pedantic -E -I finds nothing in $(basename "$1") and its packages"
