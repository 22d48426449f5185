#!/bin/sh
# Checks the version rule: packaging/version.sh gives the upstream part of
# debian/changelog's first entry and reads nothing else, so that a clone, the
# same tree without .git and the same tree at a later commit give the same
# version; and packaging/snapshot.sh writes, for a later commit, an entry whose
# version dpkg sorts above the last release (and its Debian revisions) and
# below the next one, one snapshot above the one before, a rerun replacing
# its own entry. The snapshot part skips where git is not installed.
#   version-test.sh SOURCE_DIR
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=$1
. "$(dirname "$0")/expected-files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/debian" "$tree/packaging"
cp "$source/packaging/version.sh" "$source/packaging/snapshot.sh" "$tree/packaging/"
printf 'Source: bbspg\nMaintainer: A <a@b.c>\n' >"$tree/debian/control"

entry() {
    printf 'bbspg (%s) unstable; urgency=medium\n\n  * %s\n\n -- A <a@b.c>  Tue, 22 Dec 2026 10:00:00 +0000\n\n' "$1" "$2"
}
version() {
    sh "$tree/packaging/version.sh" "$@" "$tree"
}

# The forms of a version, and what the programs say of each.
while read -r debian upstream; do
    entry "$debian" Form >"$tree/debian/changelog"
    if [ "$upstream" = - ]; then
        ! version >/dev/null 2>&1 || fail "version.sh takes the version $debian, which it must refuse"
        continue
    fi
    [ "$(version)" = "$upstream" ] || fail "the changelog's $debian gives the version $(version), not $upstream"
    [ "$(version --debian)" = "$debian" ] || fail "version.sh --debian gives $(version --debian), not $debian"
done <<'FORMS'
0.1.0-1 0.1.0
0.1.0-2 0.1.0
12.3.10-1 12.3.10
0.1.0+git20270103.5.abc1234-1 0.1.0+git20270103.5.abc1234
0.1.0 -
0.1-1 -
1.0~rc1-1 -
0.1.0.5-1 -
0.1.0+git20270103-1 -
0.1.0+rc1-1 -
FORMS

command -v dpkg >/dev/null 2>&1 || { echo "SKIPPED: dpkg is not installed: the snapshot versions are not compared"; exit 77; }
command -v git >/dev/null 2>&1 || { echo "SKIPPED: git is not installed: the snapshot entries are not made"; exit 77; }

# A clone of its own, whose commits do not change the version by themselves.
commit() {
    git -C "$tree" add -A
    GIT_COMMITTER_DATE="$1" GIT_AUTHOR_DATE="$1" \
        git -C "$tree" -c user.name=T -c user.email=t@t commit -q --allow-empty -m "$2"
}
git -C "$tree" init -q
entry 0.1.0-1 First >"$tree/debian/changelog"
commit '2027-01-01 10:00:00 +0000' "first release"
echo more >"$tree/notes"
commit '2027-01-02 23:30:00 -0200' "another file"
[ "$(version)" = 0.1.0 ] || fail "a later commit changes the version to $(version) by itself"
cp -R "$tree" "$work/unpacked"
rm -rf "$work/unpacked/.git"
[ "$(sh "$work/unpacked/packaging/version.sh" "$work/unpacked")" = 0.1.0 ] ||
    fail "the same tree without .git gives the version $(sh "$work/unpacked/packaging/version.sh" "$work/unpacked")"

# Each step: what the commit does, its date; then the snapshot's version,
# without the commit's hash, which must sort above the one before.
previous=0.1.0-1
while read -r change date time zone expected; do
    case $change in
    other) echo "$date" >>"$tree/notes" ;;
    release) git -C "$tree" checkout -q debian/changelog &&
        { entry "$expected" Next; cat "$tree/debian/changelog"; } >"$work/c" &&
        mv "$work/c" "$tree/debian/changelog" ;;
    esac
    if [ "$change" = release ]; then
        commit "$date $time $zone" "$change"
        [ "$(version --debian)" = "$expected" ] || fail "the release entry gives $(version --debian), not $expected"
        actual=$expected
    else
        git -C "$tree" checkout -q debian/changelog
        commit "$date $time $zone" "$change"
        sh "$tree/packaging/snapshot.sh" "$tree" >"$work/printed"
        actual=$(version --debian)
        hash=$(git -C "$tree" rev-parse --short=7 HEAD)
        [ "$actual" = "${expected%-1}.$hash-1" ] || fail "the snapshot after '$change' is $actual, not ${expected%-1}.$hash-1"
        [ "$(cat "$work/printed")" = "$actual" ] || fail "snapshot.sh prints $(cat "$work/printed"), not $actual"
        [ "$(version)" = "${actual%-1}" ] || fail "the snapshot's programs say $(version), not ${actual%-1}"
        # A rerun at the same commit replaces the entry with the same one.
        cp "$tree/debian/changelog" "$work/once"
        sh "$tree/packaging/snapshot.sh" "$tree" >/dev/null
        cmp -s "$work/once" "$tree/debian/changelog" || {
            diff "$work/once" "$tree/debian/changelog" || true
            fail "snapshot.sh run twice at one commit writes another changelog"
        }
        [ "$(grep -c '^bbspg (.*+git' "$tree/debian/changelog")" -eq 1 ] ||
            fail "the changelog holds more than one snapshot entry"
    fi
    dpkg --compare-versions "$actual" gt "$previous" || fail "$actual after '$change' is not above $previous"
    previous=$actual
done <<'STEPS'
other 2027-01-03 09:00:00 +0000 0.1.0+git20270103.2-1
other 2027-01-03 18:00:00 +0000 0.1.0+git20270103.3-1
other 2027-01-04 01:00:00 +0100 0.1.0+git20270104.4-1
release 2027-01-05 10:00:00 +0000 0.1.1-1
other 2027-01-05 11:00:00 +0000 0.1.1+git20270105.1-1
STEPS

# Against the Debian revisions of the release it counts from, and the next.
for other in 0.1.1-1 0.1.1-5; do
    dpkg --compare-versions "$previous" gt "$other" || fail "the snapshot $previous is not above $other"
done
for other in 0.1.2-1 0.2.0-1 0.1.2~rc1-1; do
    dpkg --compare-versions "$previous" lt "$other" || fail "the snapshot $previous is not below $other"
done
echo "packaging/version.sh reads the changelog alone; packaging/snapshot.sh makes versions in dpkg's order"
