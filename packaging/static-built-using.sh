#!/bin/sh
# Prints the Static-Built-Using field of the Debian package: the source
# packages whose code the statically linked program carries, as
# "name (= version)", joined by ", ". It reads the linker's map files and
# takes the system's files that really went in: every object the linker
# loaded (the C library's start files, the compiler's) and every archive at
# least one member of which it took (the C library, the compiler's
# run-time), so that it names whatever C library the build links, whoever
# made it. A file of a cross toolchain's package names the sources that
# package was built from (its own Built-Using field: gcc-12 for
# gcc-12-cross), so that a cross build names the same sources as a native one.
#   static-built-using.sh MAP...
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
[ $# -gt 0 ] || { echo "usage: static-built-using.sh MAP..." >&2; exit 2; }
for map in "$@"; do
    [ -s "$map" ] || { echo "static-built-using.sh: no linker map $map" >&2; exit 1; }
done

# GNU ld names an object it loads on a "LOAD PATH" line and an archive member
# it takes as "PATH.a(MEMBER)"; only absolute paths are the system's.
files=$(mktemp) field=$(mktemp)
trap 'rm -f "$files" "$field"' EXIT
sed -n -e 's|^LOAD \(/[^ ]*\.o\)$|\1|p' -e 's|^\(/[^ ()]*\.a\)(.*|\1|p' "$@" |
    sort -u | while read -r file; do
        realpath -q -e "$file" || true
    done | sort -u >"$files"

while read -r file; do
    # dpkg knows a file by the path its package installed it under, which on
    # a merged /usr may be the one below /lib. A file that no package holds
    # is the build's own (a compiler's temporary object, say).
    owner=$(dpkg-query -S "$file" 2>/dev/null || dpkg-query -S "${file#/usr}" 2>/dev/null) || continue
    package=${owner%%: *}
    package=${package%%, *}
    built_from=$(dpkg-query -W -f='${Built-Using}' "$package")
    if [ -n "$built_from" ]; then
        echo "$built_from" | tr ',' '\n' | sed -e 's/^ *//' -e 's/ *$//'
    else
        dpkg-query -W -f='${source:Package} (= ${source:Version})\n' "$package"
    fi
done <"$files" | sort -u | paste -s -d, - | sed 's/,/, /g' >"$field"
[ -s "$field" ] || {
    echo "static-built-using.sh: no file of a Debian package went into the programs" >&2
    exit 1
}
cat "$field"
