#!/bin/sh
# Prints the version of bbspg: the one of the first entry of debian/changelog,
# the only place it is set. In a git clone whose HEAD lies past the commit
# that added that entry, a fourth number counts the commits since, so that
# each later commit builds a higher version and installing it upgrades:
# 0.1.0, 0.1.0.1, 0.1.0.2, ... and then 0.1.1, which is higher again.
#   version.sh [SOURCE_DIR]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=${1:-.}
changelog=$source/debian/changelog

version=$(sed -n '1s/^bbspg (\([0-9][0-9.]*\)) .*/\1/p' "$changelog")
case $version in
[0-9]*.[0-9]*.[0-9]*) ;;
*)
    echo "version.sh: the first line of $changelog names no version of the form X.Y.Z" >&2
    exit 1
    ;;
esac

# Only the clone that the source folder itself is the top of counts: a source
# unpacked inside some other repository has no history of its own.
count=
if command -v git >/dev/null 2>&1 &&
    top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null) &&
    [ "$(cd "$top" && pwd -P)" = "$(cd "$source" && pwd -P)" ]; then
    added=$(git -C "$source" log -1 --format=%H -S"bbspg ($version)" -- debian/changelog 2>/dev/null || true)
    if [ -n "$added" ]; then
        count=$(git -C "$source" rev-list --count "$added..HEAD" 2>/dev/null || true)
    fi
fi
if [ -n "$count" ] && [ "$count" -gt 0 ]; then
    echo "$version.$count"
else
    echo "$version"
fi
