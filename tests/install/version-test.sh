#!/bin/sh
# Checks packaging/version.sh on a clone of its own: the version is the one
# of debian/changelog's first entry, and every later commit gives a higher
# one, in dpkg's order, whatever the commit changes (the changelog's text
# too), until a new entry sets the next version, which is higher again.
# A source folder that is no clone of its own (unpacked inside another
# repository) gives the changelog's version alone.
# Skips (status 77) where git is not installed.
#   version-test.sh SOURCE_DIR
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=$1
. "$(dirname "$0")/expected-files.sh"

command -v git >/dev/null 2>&1 || { echo "SKIPPED: git is not installed"; exit 77; }
command -v dpkg >/dev/null 2>&1 || { echo "SKIPPED: dpkg is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/clone
mkdir -p "$clone/debian" "$clone/packaging"
cp "$source/packaging/version.sh" "$clone/packaging/"

entry() {
    printf 'bbspg (%s) unstable; urgency=medium\n\n  * %s\n\n -- A <a@b.c>  Tue, 22 Dec 2026 10:00:00 +0000\n\n' "$1" "$2"
}
commit() {
    git -C "$clone" add -A
    git -C "$clone" -c user.name=T -c user.email=t@t commit -q --allow-empty -m "$1"
}

git -C "$clone" init -q
entry 0.1.0 First >"$clone/debian/changelog"
commit "first release"
previous=
# Each step: what the commit does, and the version its build must have.
while read -r change expected; do
    case $change in
    other) echo "$expected" >>"$clone/notes" ;;
    reword) sed -i 's/^  \* .*/  * Reworded/' "$clone/debian/changelog" ;;
    release) { entry "$expected" Next; cat "$clone/debian/changelog"; } >"$work/c" &&
        mv "$work/c" "$clone/debian/changelog" ;;
    none) ;;
    esac
    [ "$change" = none ] || commit "$change"
    actual=$(sh "$clone/packaging/version.sh" "$clone")
    [ "$actual" = "$expected" ] || fail "after the commit '$change' the version is $actual, not $expected"
    [ -z "$previous" ] || dpkg --compare-versions "$actual" gt "$previous" ||
        fail "version $actual after '$change' is not higher than $previous"
    previous=$actual
done <<'STEPS'
none 0.1.0
other 0.1.0.1
other 0.1.0.2
reword 0.1.0.3
release 0.1.1
other 0.1.1.1
STEPS

# Inside another repository: the changelog alone.
mkdir -p "$clone/unpacked/debian" "$clone/unpacked/packaging"
entry 2.0.0 Unpacked >"$clone/unpacked/debian/changelog"
cp "$source/packaging/version.sh" "$clone/unpacked/packaging/"
actual=$(sh "$clone/unpacked/packaging/version.sh" "$clone/unpacked")
[ "$actual" = 2.0.0 ] || fail "a source inside another clone has the version $actual, not 2.0.0"

# A changelog whose first line names no plain version fails plainly.
printf 'bbspg (1.0~rc1) unstable; urgency=medium\n' >"$clone/debian/changelog"
! sh "$clone/packaging/version.sh" "$clone" >/dev/null 2>&1 ||
    fail "version.sh takes a version CMake cannot read"
echo "packaging/version.sh gives a higher version for each later commit"
