#!/bin/sh
# Makes the upstream tarball of the source package, bbspg_VERSION.orig.tar.gz
# (VERSION as packaging/version.sh gives it), from a source tree: in a git
# clone the files git knows of, committed or not, else every file but the
# build folders and debhelper's leftovers. Of debian/ it holds only what the
# project's own build reads, the changelog (the version) and the copyright
# file (installed with the program); the rest is the Debian packaging, which
# the source package adds. The same tree gives the same
# bytes: its files in the order of their names, owned by root, with the modes
# of a package (0644, or 0755 where the file is executable) and the time of
# the changelog's first entry, compressed without a name or a time stamp.
# Writes it into OUT_DIR, by default the folder above the tree, where
# dpkg-buildpackage looks for it, and prints its path.
#   orig-tarball.sh [SOURCE_DIR [OUT_DIR]]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=$(cd "${1:-.}" && pwd)
out=$(cd "${2:-$source/..}" && pwd)
version=$(sh "$source/packaging/version.sh" "$source")
date=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$source/debian/changelog" | head -1)
epoch=$(date -u -d "$date" +%s) || { echo "orig-tarball.sh: the changelog's date '$date' is no date" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=bbspg-$version
mkdir "$work/$top"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1 &&
    [ "$(git -C "$source" rev-parse --show-toplevel)" = "$(cd "$source" && pwd -P)" ]; then
    (cd "$source" && git ls-files -z -c -o --exclude-standard |
        xargs -0 tar -cf - --no-recursion --ignore-failed-read --) | tar -xf - -C "$work/$top"
else
    (cd "$source" && tar -cf - --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
        --exclude=./.pc --exclude=./debian/bbspg --exclude=./debian/.debhelper --exclude=./debian/tmp \
        --exclude=./debian/files --exclude='./debian/*.substvars' --exclude=./debian/debhelper-build-stamp \
        --exclude=./debian/bbspg-dbgsym .) | tar -xf - -C "$work/$top"
fi

find "$work/$top/debian" -mindepth 1 -maxdepth 1 ! -name changelog ! -name copyright -exec rm -rf {} +

tarball=$out/bbspg_$version.orig.tar.gz
(cd "$work" && LC_ALL=C tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mode=u+rw,go-w,a+rX --mtime="@$epoch" -cf - "$top") | gzip -9 -n >"$tarball.new"
mv "$tarball.new" "$tarball"
echo "$tarball"
