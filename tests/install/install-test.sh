#!/bin/sh
# Installs the build into a temporary prefix with cmake --install --strip, as
# the README does, under the umask 0002 of a Debian 13 login, and checks what
# lands there: exactly the program (stripped), the manual page, the README
# and its guides, the licence, the changelog and the example setups, with the
# modes of a package (folders 0755), the documents and the examples byte for
# byte (CR LF kept), the examples runnable from their installed place with
# the installed program.
#   install-test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION [sanitized] [package-build]
# (a sanitized build is linked dynamically: only its stripping is checked;
# the build of the Debian package leaves the licence and the changelog to
# debhelper, which installs them under the names of a package's own)
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
cmake=$1 build=$2 source=$3 version=$4
shift 4
linking= documents=
for flag in "$@"; do
    case $flag in
    sanitized) linking=sanitized ;;
    package-build) documents=package-build ;;
    esac
done
. "$(dirname "$0")/expected-files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

(umask 0002 && "$cmake" --install "$build" --prefix "$prefix" --strip) >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

# Exactly the expected files, nothing more and nothing less.
expected_files "$source" $documents >"$work/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
diff "$work/expected" "$work/installed" ||
    fail "the installed files differ from the expected ones (- missing, + extra)"

# Modes as in a package, whatever the umask.
(cd "$prefix" && find . -mindepth 1 -exec ls -ld {} + | awk '{ $6 = $NF; print }' |
    sed 's| \./| ./usr/|') >"$work/listing"
check_modes "$work/listing" || fail "the files above are installed with wrong modes under umask 0002"

# The program runs from its installed place.
[ -x "$prefix/bin/bbspg" ] || fail "bin/bbspg is not executable"
check_banner "$prefix/bin/bbspg"
check_shipped_program "$prefix/bin/bbspg" "$linking"
check_shipped_program "$prefix/bin/bbspg-check" "${linking:-dynamic}"

# The manual pages are the build's, compressed as Debian keeps them, and name
# the project's version; the program's file names it too.
for page in bbspg bbspg-check; do
    manual=$prefix/share/man/man1/$page.1.gz
    gzip -t "$manual" || fail "the installed manual page $page.1.gz is no valid gzip file"
    gzip -dc "$manual" | cmp -s - "$build/man/$page.1" ||
        fail "the installed manual page is not the build's man/$page.1"
    gzip -dc "$manual" | grep -q "^\.TH [A-Z-]* 1 [0-9]*-[0-9]*-[0-9]* \"bbspg $version\"" ||
        fail "the .TH line of $page.1 does not name version $version"
done
strings "$prefix/bin/bbspg" | grep -q -x "bbspg version $version" ||
    fail "strings finds no 'bbspg version $version' in bin/bbspg"

# The licence of the package, and its changelog, whose first entry is the
# version's.
release=$(sed -n '1s/^bbspg (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "${release%-*}" = "$version" ] ||
    fail "version $version is not the upstream part of debian/changelog's $release"
if [ -z "$documents" ]; then
    cmp -s "$source/debian/copyright" "$prefix/share/doc/bbspg/copyright" ||
        fail "the installed copyright file differs from debian/copyright"
    gzip -dc "$prefix/share/doc/bbspg/changelog.gz" | head -1 | grep -q "^bbspg ($release) " ||
        fail "the first entry of the installed changelog.gz is not for version $release"
fi

# The README, its guides and the examples, byte for byte; only the scripts
# executable.
cmp -s "$source/README.md" "$prefix/share/doc/bbspg/README.md" ||
    fail "the installed README differs from README.md"
for guide in "$source"/doc/*.md; do
    cmp -s "$guide" "$prefix/share/doc/bbspg/doc/${guide##*/}" ||
        fail "the installed doc/${guide##*/} differs from the source's"
done
(cd "$source/examples" && find . -type f ! -name .gitattributes | sed "s|^\./||") | while read -r file; do
    installed=$prefix/share/doc/bbspg/examples/$file
    cmp -s "$source/examples/$file" "$installed" ||
        fail "examples/$file changed on the way (CR LF line ends lost?)"
    case $file in
    *.sh) [ -x "$installed" ] || fail "examples/$file is installed without execute permission" ;;
    *) [ ! -x "$installed" ] || fail "examples/$file is installed executable" ;;
    esac
done

# The installed examples, run with the installed program, show what the ones
# in the source tree show with the built program.
# A cross build runs both programs under its emulator.
built=$build/bbspg installed=$prefix/bin/bbspg
if [ -n "${BBSPG_EMULATOR:-}" ]; then
    stand_in "$built" "$work/built-program" && built=$work/built-program
    stand_in "$installed" "$work/installed-program" && installed=$work/installed-program
fi
sh "$source/examples/run.sh" "$built" >"$work/from-source" 2>&1 ||
    { cat "$work/from-source"; fail "examples/run.sh fails in the source tree"; }
sh "$prefix/share/doc/bbspg/examples/run.sh" "$installed" >"$work/from-prefix" 2>&1 ||
    { cat "$work/from-prefix"; fail "the installed examples/run.sh fails"; }
diff "$work/from-source" "$work/from-prefix" ||
    fail "the installed examples behave differently from the source ones"
# The package's autopkgtest holds its own copy of these runs' output (the
# upstream tarball alone holds no debian/tests).
expected=$source/debian/tests/examples.expected
if [ -f "$expected" ] && ! cmp -s "$expected" "$work/from-source"; then
    diff "$expected" "$work/from-source" || true
    fail "examples/run.sh gives other output than debian/tests/examples.expected, the autopkgtest's"
fi

echo "installed into a temporary prefix: $(wc -l <"$work/installed") files as expected"
