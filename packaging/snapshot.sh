#!/bin/sh
# Writes a snapshot entry for the commit a git clone is at on top of
# debian/changelog, so that building a commit after the last release gives a
# version above that release and below the next one, and installing it
# upgrades an earlier build. The build itself never reads git: this is the
# one step that does, run by hand before a build, as gbp dch --snapshot is.
#
# The version is RELEASE+gitDATE.COUNT.COMMIT-1: the upstream version of the
# last release entry, the commit's date (UTC), the number of commits since
# the one that added that release entry, and the commit's abbreviated hash,
# for instance 0.1.0+git20270103.5.abc1234-1. dpkg sorts it above 0.1.0-1
# (and any later Debian revision of 0.1.0), below 0.1.1-1, and one snapshot
# above another by its date and, within a day, by its count. Run again, it
# replaces the snapshot entry it wrote before instead of adding one.
# The entry's date is the commit's, so that the same commit gives the same
# entry and the same package.
#   snapshot.sh [SOURCE_DIR]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=${1:-.}
changelog=$source/debian/changelog

command -v git >/dev/null 2>&1 || { echo "snapshot.sh: git is not installed" >&2; exit 1; }
git -C "$source" rev-parse --verify -q HEAD >/dev/null ||
    { echo "snapshot.sh: $source is no git clone with a commit" >&2; exit 1; }

# The entries up to the first one that is no snapshot: those above it are
# this script's own and give way to the new one.
work=$(mktemp)
trap 'rm -f "$work"' EXIT
awk '/^bbspg \(/ && !/^bbspg \([^)]*\+git/ { found = 1 } found { print }' "$changelog" >"$work"
release=$(sed -n '1s/^bbspg (\([^)]*\)) .*/\1/p' "$work")
[ -n "$release" ] || { echo "snapshot.sh: $changelog has no release entry" >&2; exit 1; }

added=$(git -C "$source" log -1 --format=%H -S"bbspg ($release)" -- debian/changelog)
[ -n "$added" ] || {
    echo "snapshot.sh: no commit of this clone adds the entry of $release to debian/changelog (a shallow clone?)" >&2
    exit 1
}
count=$(git -C "$source" rev-list --count "$added..HEAD")
commit=$(git -C "$source" rev-parse --short=7 HEAD)
day=$(TZ=UTC git -C "$source" log -1 --format=%cd --date=format-local:%Y%m%d HEAD)
date=$(TZ=UTC LC_ALL=C git -C "$source" log -1 --format=%cd --date='format-local:%a, %d %b %Y %H:%M:%S +0000' HEAD)
maintainer=$(sed -n 's/^Maintainer: *//p' "$source/debian/control")
version=${release%-*}+git$day.$count.$commit-1

{
    printf 'bbspg (%s) UNRELEASED; urgency=medium\n\n' "$version"
    printf '  * Snapshot of commit %s, %s commits after %s.\n\n' "$commit" "$count" "$release"
    printf ' -- %s  %s\n\n' "$maintainer" "$date"
    cat "$work"
} >"$changelog.new"
mv "$changelog.new" "$changelog"
echo "$version"
