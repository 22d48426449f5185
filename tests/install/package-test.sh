#!/bin/sh
# Checks the Debian packages that debian-build.sh made in OUT with dpkg-deb:
# their control fields, the files they hold with their owners and modes (of
# both native builds, the second made under umask 0002), and that the
# programs, the manual page and the documents they unpack are the real ones.
# Skips (status 77) where the packages could not be built for lack of a tool.
#   package-test.sh OUT SOURCE_DIR [ARCH]
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
out=$1 source=$2 arch=${3:-}
. "$(dirname "$0")/expected-files.sh"

missing=$(debian_tools_missing)
if [ -n "$missing" ]; then
    echo "SKIPPED: $missing is not installed: no Debian package is built"
    exit 77
fi

if [ -n "$arch" ]; then
    builds=$out/$arch
    architecture=$arch
else
    builds="$out/first $out/second-build"
    architecture=$(dpkg --print-architecture)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first=${builds%% *}
copy=$first/bbspg
if [ ! -d "$copy" ]; then
    echo "SKIPPED: no package was built here (install.debian_build says why)"
    exit 77
fi
# The package's version is the changelog's, the programs' its upstream part.
release=$(sed -n '1s/^bbspg (\([^)]*\)).*/\1/p' "$copy/debian/changelog")
version=$(sh "$copy/packaging/version.sh" --debian "$copy")
upstream=$(sh "$copy/packaging/version.sh" "$copy")
[ "$version" = "$release" ] || fail "packaging/version.sh --debian gives $version, not the changelog's $release"
maintainer=$(sed -n 's/^Maintainer: //p' "$copy/debian/control")
deb=$first/bbspg_${version}_${architecture}.deb
[ -f "$deb" ] || fail "no package $(basename "$deb") in $first: $(ls "$first")"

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
    fail "Maintainer is '$(field Maintainer)', not debian/control's '$maintainer'"
! field Maintainer | grep -q '@example\.org>' || fail "Maintainer '$(field Maintainer)' is a placeholder"
# The program is linked statically, the checker against the system's C
# library: the package depends on that library alone, suggests no BBS (FBB
# has no package in Debian 13), and names in Static-Built-Using what the
# program carries of others' sources, musl and the compiler's run-time, of
# the versions installed where it was built (a cross toolchain's, of the
# sources it was built from); it needs no Built-Using, since no licence of
# those asks for their sources to be kept.
field Depends | grep -q -x 'libc6 (>= [0-9.]*)' || fail "the package depends on '$(field Depends)', not on libc6 alone"
[ -z "$(field Suggests)" ] || fail "the package suggests '$(field Suggests)'"
[ -z "$(field Built-Using)" ] || fail "the package has Built-Using '$(field Built-Using)'"
field Static-Built-Using | tr ',' '\n' | sed 's/^ *//' >"$work/built-using"
sed 's/ .*//' "$work/built-using" | tr '\n' ' ' | grep -q -x -E 'gcc-[0-9]+ musl ' ||
    fail "Static-Built-Using '$(field Static-Built-Using)' names other sources than gcc and musl"
dpkg-query -W -f='${source:Package} (= ${source:Version})\n${Built-Using}\n' | tr ',' '\n' |
    sed 's/^ *//' | sort -u >"$work/installed-sources"
while read -r name equals built; do
    [ "$equals" = "(=" ] || fail "Static-Built-Using entry '$name $equals $built' is not 'name (= version)'"
    grep -q -x -F "$name $equals $built" "$work/installed-sources" ||
        fail "Static-Built-Using names $name $equals $built, which no installed package is or was built from"
done <"$work/built-using"
# A one-line summary, then a long description of several lines.
field Description >"$work/description"
[ "$(sed -n 1p "$work/description")" = "multipurpose external program (PG) for packet-radio BBSs" ] ||
    fail "the summary is '$(sed -n 1p "$work/description")'"
[ "$(wc -l <"$work/description")" -ge 5 ] || fail "the long description is missing or short"

# The files: those of a cmake --install under /usr, with the package's own
# documents, owned by root, the programs and the scripts executable and
# everything else not, in each build.
for build in $builds; do
    listing=$work/$(basename "$build").contents
    dpkg-deb -c "$build/bbspg_${version}_${architecture}.deb" >"$listing"
    awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$listing" ||
        fail "files in the package of $build are not owned by root/root"
    check_modes "$listing" || fail "files in the package of $build have wrong modes"
done
awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$work/$(basename "$first").contents" |
    LC_ALL=C sort >"$work/packaged"
expected_files "$source" package >"$work/expected"
diff "$work/expected" "$work/packaged" ||
    fail "the packaged files differ from the expected ones (- missing, + extra)"

# What it unpacks: working programs for the package's architecture, stripped
# as Debian ships programs, that say their version to strings(1).
dpkg-deb -x "$deb" "$work/root"
if [ -z "$arch" ]; then
    check_banner "$work/root/usr/bin/bbspg"
fi
check_shipped_program "$work/root/usr/bin/bbspg"
check_shipped_program "$work/root/usr/bin/bbspg-check" dynamic
# Each program has a build-id, by which bbspg-dbgsym holds its debugging
# information.
for program in bbspg bbspg-check; do
    id=$(readelf -nW "$work/root/usr/bin/$program" | sed -n 's/.*Build ID: *\([0-9a-f]*\)$/\1/p')
    [ -n "$id" ] || fail "usr/bin/$program has no build-id"
    rest=${id#??}
    dpkg-deb -c "$first/bbspg-dbgsym_${version}_${architecture}.deb" |
        grep -q " \./usr/lib/debug/\.build-id/${id%"$rest"}/$rest\.debug\$" ||
        fail "bbspg-dbgsym holds no debugging information for usr/bin/$program (build-id $id)"
done
case $architecture in
amd64) machine='Advanced Micro Devices X86-64' ;;
arm64) machine='AArch64' ;;
armel | armhf) machine='ARM' ;;
i386) machine='Intel 80386' ;;
mips64el | mipsel) machine='MIPS R3000' ;;
ppc64el) machine='PowerPC64' ;;
riscv64) machine='RISC-V' ;;
s390x) machine='IBM S/390' ;;
*) machine='' ;;
esac
for program in bbspg bbspg-check; do
    readelf -hW "$work/root/usr/bin/$program" | grep -q "^ *Machine: *$machine\$" ||
        fail "usr/bin/$program is not for $architecture: $(readelf -hW "$work/root/usr/bin/$program" | grep Machine)"
done
[ "$architecture" != armhf ] || readelf -hW "$work/root/usr/bin/bbspg" | grep -q 'hard-float ABI' ||
    fail "usr/bin/bbspg is not built for the hard-float ABI of armhf"
[ "$architecture" != armel ] || readelf -hW "$work/root/usr/bin/bbspg" | grep -q 'soft-float ABI' ||
    fail "usr/bin/bbspg is not built for the soft-float ABI of armel"
strings "$work/root/usr/bin/bbspg" | grep -q -x "bbspg version $upstream" ||
    fail "strings finds no 'bbspg version $upstream' in usr/bin/bbspg"

# The manual pages name the version and the changelog's date, and are the
# project's otherwise.
date=$(date -u -d "$(dpkg-parsechangelog -l "$copy/debian/changelog" -S Date)" +%Y-%m-%d)
for page in bbspg bbspg-check; do
    gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" >"$work/$page.1"
    grep -q "^\.TH [A-Z-]* 1 $date \"bbspg $upstream\" " "$work/$page.1" ||
        fail "the .TH line of $page.1 is '$(grep '^\.TH' "$work/$page.1")', not of $date and bbspg $upstream"
    grep -v '^\.TH ' "$source/man/$page.1" >"$work/$page.source"
    grep -v '^\.TH ' "$work/$page.1" | cmp -s - "$work/$page.source" ||
        fail "the packaged manual page $page.1 is not man/$page.1"
done
# The licence, the changelog signed by the maintainer, the READMEs.
cmp -s "$source/debian/copyright" "$work/root/usr/share/doc/bbspg/copyright" ||
    fail "the packaged copyright file differs from debian/copyright"
gzip -dc "$work/root/usr/share/doc/bbspg/changelog.Debian.gz" | head -1 | grep -q "^bbspg ($release) " ||
    fail "the first entry of the packaged changelog.Debian.gz is not for version $release"
gzip -dc "$work/root/usr/share/doc/bbspg/changelog.Debian.gz" | grep -q "^ -- $maintainer  " ||
    fail "the packaged changelog.Debian.gz is not signed by '$maintainer'"
gzip -dc "$work/root/usr/share/doc/bbspg/README.md.gz" | cmp -s - "$source/README.md" ||
    fail "the packaged README.md.gz is not README.md"
gzip -dc "$work/root/usr/share/doc/bbspg/README.Debian.gz" | cmp -s - "$source/debian/README.Debian" ||
    fail "the packaged README.Debian.gz is not debian/README.Debian"
for guide in "$source"/doc/*.md; do
    packaged=$work/root/usr/share/doc/bbspg/doc/${guide##*/}
    if [ -f "$packaged.gz" ]; then
        gzip -dc "$packaged.gz" | cmp -s - "$guide"
    else
        cmp -s "$packaged" "$guide"
    fi || fail "the packaged doc/${guide##*/} is not the source's"
done

echo "checked $(basename "$deb"): $(wc -l <"$work/packaged") files, $(wc -c <"$deb") bytes"
