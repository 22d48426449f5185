#!/bin/sh
# Builds the Debian source package and its binary packages with
# dpkg-buildpackage -us -uc, as Debian would, from copies of the source tree
# and the upstream tarball of packaging/orig-tarball.sh
# (the files git knows of, committed or not), for the other package tests to
# check. Natively it builds twice, from two folders of different paths: first
# OUT/first/bbspg under umask 0022, then OUT/second-build/bbspg under umask
# 0002 (a Debian 13 login's), with every file of that copy an hour newer
# and another time zone, so that the two must agree byte for byte though
# only the source is the same. With ARCH it cross-builds once, into OUT/ARCH.
# The suite itself runs beside, so the packages are built without it
# (nocheck). Skips (status 77) where dpkg-dev or debhelper is missing.
#   debian-build.sh SOURCE_DIR OUT [ARCH]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=$1 out=$2 arch=${3:-}
. "$(dirname "$0")/expected-files.sh"

# The packages of an earlier build must not pass for this one's, even where
# this one skips.
rm -rf "$out"
mkdir -p "$out"

missing=$(debian_tools_missing)
if [ -n "$missing" ]; then
    echo "SKIPPED: $missing is not installed: no Debian package is built (apt-get install dpkg-dev debhelper build-essential)"
    exit 77
fi

# A cross build links the checker against the target's C library, whose
# dependency dpkg-shlibdeps reads from libc6 of that architecture: installed
# beside the machine's own only where the mirror has the very same version.
if [ -n "$arch" ] && ! dpkg-query -W -f='${Status}' "libc6:$arch" 2>/dev/null | grep -q ' installed$'; then
    echo "SKIPPED: libc6:$arch is not installed: the cross-built package's dependency on the C library cannot be read (apt-get install libc6:$arch, of the version of this machine's libc6)"
    exit 77
fi

# Copies the source tree into FOLDER.
copy_source() {
    mkdir -p "$1"
    if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
        (cd "$source" && git ls-files -z -c -o --exclude-standard | xargs -0 tar -cf - --no-recursion --ignore-failed-read --) |
            tar -xf - -C "$1"
    else
        (cd "$source" && tar -cf - --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
            --exclude=./debian/bbspg --exclude=./debian/.debhelper --exclude=./debian/tmp .) |
            tar -xf - -C "$1"
    fi
}

# Builds in FOLDER/bbspg, from the upstream tarball that doc/packaging.md's
# command makes of that tree; the packages land in FOLDER.
build() {
    folder=$1
    shift
    sh "$folder/bbspg/packaging/orig-tarball.sh" "$folder/bbspg" >"$folder/orig.log" 2>&1 || {
        cat "$folder/orig.log"
        fail "packaging/orig-tarball.sh failed in $folder/bbspg"
    }
    (cd "$folder/bbspg" &&
        env DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -us -uc -Pnocheck "$@") \
        >"$folder/build.log" 2>&1 || {
        tail -60 "$folder/build.log"
        fail "dpkg-buildpackage $* failed in $folder/bbspg (the whole log: $folder/build.log)"
    }
    echo "built in $folder/bbspg: $(cd "$folder" && ls ./*.deb | tr '\n' ' ')"
}

if [ -n "$arch" ]; then
    copy_source "$out/$arch/bbspg"
    (umask 0022 && build "$out/$arch" -a "$arch")
    exit 0
fi

copy_source "$out/first/bbspg"
(umask 0022 && build "$out/first")

# As a clone made under umask 0002 has it: every file and folder group-writable.
copy_source "$out/second-build/bbspg"
chmod -R g+w "$out/second-build/bbspg"
later=$(($(date +%s) + 3600))
find "$out/second-build/bbspg" -exec touch -h -d "@$later" {} +
(umask 0002 && TZ=Pacific/Kiritimati build "$out/second-build")
