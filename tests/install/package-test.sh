#!/bin/sh
# Builds the Debian package with cpack -G DEB into a temporary folder and
# checks it with dpkg-deb: its control fields, the files it holds with their
# owners and modes, and that the program and the manual page it unpacks are
# the real ones. Skips (status 77) where dpkg-deb is missing.
#   package-test.sh CPACK BUILD_DIR SOURCE_DIR VERSION MAINTAINER
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
cpack=$1 build=$2 source=$3 version=$4 maintainer=$5
. "$(dirname "$0")/expected-files.sh"

if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "SKIPPED: dpkg-deb is not installed (it comes with dpkg)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$(build_package "$cpack" "$build" "$work")
# A cross build names the architecture it builds for.
architecture=${BBSPG_ARCHITECTURE:-$(dpkg --print-architecture 2>/dev/null || dpkg-deb -f "$deb" Architecture)}
[ "$(basename "$deb")" = "bbspg_${version}_${architecture}.deb" ] ||
    fail "the package file is named $(basename "$deb"), not bbspg_${version}_${architecture}.deb"

# The control fields.
field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = bbspg ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = hamradio ] || fail "Section is '$(field Section)', not hamradio"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)', not optional"
field Maintainer | grep -q '^[^<]* <[^>]*@[^>]*>$' ||
    fail "Maintainer '$(field Maintainer)' is not of the form 'Name <address>'"
[ "$(field Maintainer)" = "$maintainer" ] ||
    fail "Maintainer is '$(field Maintainer)', not BBSPG_MAINTAINER '$maintainer'"
# The program is linked statically: the package needs nothing.
[ -z "$(field Depends)" ] || fail "the package depends on '$(field Depends)'"
# A one-line summary, then a long description of several lines.
field Description >"$work/description"
[ "$(sed -n 1p "$work/description")" = "multipurpose external program (PG) for packet-radio BBSs" ] ||
    fail "the summary is '$(sed -n 1p "$work/description")'"
[ "$(wc -l <"$work/description")" -ge 5 ] || fail "the long description is missing or short"

# The files: the same as a cmake --install, under /usr, owned by root, with
# the program and the scripts executable and everything else not.
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$work/contents" | LC_ALL=C sort >"$work/packaged"
expected_files "$source" package >"$work/expected"
diff "$work/expected" "$work/packaged" ||
    fail "the packaged files differ from the expected ones (- missing, + extra)"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents" ||
    fail "files in the package are not owned by root/root"
awk '$1 ~ /^-/ && $6 ~ /(\/usr\/bin\/bbspg(-check)?|\.sh)$/ && $1 != "-rwxr-xr-x" { print; bad = 1 }
     $1 ~ /^-/ && $6 !~ /(\/usr\/bin\/bbspg(-check)?|\.sh)$/ && $1 != "-rw-r--r--" { print; bad = 1 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print; bad = 1 }
     END { exit bad }' "$work/contents" ||
    fail "files in the package have wrong modes"

# What it unpacks: a working program, stripped as Debian ships programs, and
# the project's manual page.
dpkg-deb -x "$deb" "$work/root"
check_banner "$work/root/usr/bin/bbspg"
check_shipped_program "$work/root/usr/bin/bbspg"
check_shipped_program "$work/root/usr/bin/bbspg-check"
# Both programs are for the package's architecture.
case $architecture in
amd64) machine='Advanced Micro Devices X86-64' ;;
arm64) machine='AArch64' ;;
armhf) machine='ARM' ;;
*) machine='' ;;
esac
for program in bbspg bbspg-check; do
    readelf -hW "$work/root/usr/bin/$program" | grep -q "^ *Machine: *$machine\$" ||
        fail "usr/bin/$program is not for $architecture: $(readelf -hW "$work/root/usr/bin/$program" | grep Machine)"
done
[ "$architecture" != armhf ] || readelf -hW "$work/root/usr/bin/bbspg" | grep -q 'hard-float ABI' ||
    fail "usr/bin/bbspg is not built for the hard-float ABI of armhf"
gzip -dc "$work/root/usr/share/man/man1/bbspg.1.gz" | cmp -s - "$source/man/bbspg.1" ||
    fail "the packaged manual page is not man/bbspg.1"
# The licence, and the changelog signed by the maintainer.
cmp -s "$source/packaging/copyright" "$work/root/usr/share/doc/bbspg/copyright" ||
    fail "the packaged copyright file differs from packaging/copyright"
gzip -dc "$work/root/usr/share/doc/bbspg/changelog.gz" | grep -q "^ -- $maintainer  " ||
    fail "the packaged changelog.gz is not signed by '$maintainer'"

echo "built $(basename "$deb"): $(wc -l <"$work/packaged") files, $(wc -c <"$deb") bytes"
