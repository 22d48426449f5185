# Shared by the install and package tests: what an installation holds.
#   expected_files SOURCE_DIR [package|package-build]
#                               prints the installed paths, relative to the
#                               prefix, one a line, sorted; the package holds
#                               lintian's override and README.Debian.gz as well,
#                               the README and each guide of doc/ over 4 KiB
#                               compressed (as dh_compress does) and the changelog
#                               under the name of a package's own; the
#                               installation of the package's build
#                               (package-build) leaves the licence and the
#                               changelog to debhelper
#   check_shipped_program PROGRAM [sanitized|dynamic]
#                               checks that PROGRAM is linked statically
#                               (not a sanitized build, which cannot be), or
#                               (dynamic) against the C library alone, and
#                               stripped as Debian strips programs
#   fail MESSAGE...             reports a failed check and ends the test
#   check_banner PROGRAM        runs PROGRAM with no argument and checks the
#                               exact bytes of its banner and its status 0
#   debian_tools_missing        prints which package the Debian package
#                               builds need and are missing, if any
#   check_modes LISTING         checks the modes of dpkg-deb -c's LISTING:
#                               folders 0755, the programs and the scripts
#                               0755, everything else 0644
#   stand_in PROGRAM FILE       makes FILE a script that runs PROGRAM under the
#                               build's emulator (BBSPG_EMULATOR, set in a
#                               cross build) with the name FILE was started by
#                               as argv[0], as the kernel's binfmt_misc would
# SPDX-License-Identifier: GPL-2.0-or-later

fail() {
    echo "FAIL: $*"
    exit 1
}

expected_files() {
    {
        echo bin/bbspg
        echo bin/bbspg-check
        echo bin/bbspg-new
        echo share/man/man1/bbspg.1.gz
        echo share/man/man1/bbspg-check.1.gz
        echo share/man/man1/bbspg-new.1.gz
        case ${2:-} in
        package)
            echo share/doc/bbspg/README.md.gz
            echo share/doc/bbspg/README.Debian.gz
            echo share/doc/bbspg/changelog.Debian.gz
            echo share/doc/bbspg/copyright
            echo share/lintian/overrides/bbspg
            ;;
        package-build)
            echo share/doc/bbspg/README.md
            ;;
        *)
            echo share/doc/bbspg/README.md
            echo share/doc/bbspg/changelog.gz
            echo share/doc/bbspg/copyright
            ;;
        esac
        (cd "$1/examples" && find . -type f ! -name .gitattributes) |
            sed 's|^\./|share/doc/bbspg/examples/|'
        (cd "$1/doc" && find . -type f -name '*.md') | while read -r guide; do
            if [ "${2:-}" = package ] && [ "$(wc -c <"$1/doc/$guide")" -gt 4096 ]; then
                guide=$guide.gz
            fi
            echo "share/doc/bbspg/doc/${guide#./}"
        done
    } | LC_ALL=C sort
}

debian_tools_missing() {
    command -v dpkg-buildpackage >/dev/null 2>&1 || { echo dpkg-dev; return; }
    command -v dh >/dev/null 2>&1 || { echo debhelper; return; }
    [ -f /usr/share/perl5/Debian/Debhelper/Buildsystem/cmake.pm ] || { echo debhelper; return; }
    dpkg-query -W -f='${Status}\n' build-essential 2>/dev/null | grep -q ' installed$' ||
        echo build-essential
}

check_modes() {
    awk '$1 ~ /^-/ && $6 ~ /(\/usr\/bin\/bbspg(-check|-new)?|\.sh)$/ && $1 != "-rwxr-xr-x" { print; bad = 1 }
         $1 ~ /^-/ && $6 !~ /(\/usr\/bin\/bbspg(-check|-new)?|\.sh)$/ && $1 != "-rw-r--r--" { print; bad = 1 }
         $1 ~ /^d/ && $1 != "drwxr-xr-x" { print; bad = 1 }
         $1 !~ /^[-d]/ { print; bad = 1 }
         END { exit bad }' "$1"
}

check_banner() {
    expected=$(mktemp)
    actual=$(mktemp)
    printf '\r\n\r\nMultipurpose PG for FBB BBS\r\n\r\n------------------------------------\r\n' >"$expected"
    status=0
    ${BBSPG_EMULATOR:-} "$1" </dev/null >"$actual" || status=$?
    if ! cmp -s "$expected" "$actual"; then
        od -c "$actual" | head -20
        rm -f "$expected" "$actual"
        fail "$1 without arguments does not write the banner"
    fi
    rm -f "$expected" "$actual"
    [ "$status" -eq 0 ] || fail "$1 without arguments ends with status $status, not 0"
}

check_shipped_program() {
    command -v readelf >/dev/null 2>&1 || fail "readelf (binutils) is missing"
    headers=$(readelf -lW "$1") || fail "readelf cannot read $1"
    dynamic=$(readelf -dW "$1")
    sections=$(readelf -SW "$1")
    case ${2:-} in
    sanitized) ;;
    dynamic)
        printf '%s\n' "$headers" | grep -q INTERP ||
            fail "$1 names no program loader: it is not linked against the system's C library"
        # The C library, and on some architectures its loader, which holds
        # the stack protector's guard (arm64's ld-linux-aarch64.so.1, mips'
        # ld.so.1).
        needed=$(printf '%s\n' "$dynamic" | sed -n 's/.*(NEEDED) *Shared library: \[\(.*\)\]$/\1/p' |
            grep -v -x -E 'ld(-linux[-a-z0-9_.]*|64)?\.so\.[0-9]+' | tr '\n' ' ')
        [ "$needed" = "libc.so.6 " ] || fail "$1 needs the shared libraries $needed, not the C library alone"
        ;;
    *)
        ! printf '%s\n' "$headers" | grep -q INTERP ||
            fail "$1 names a program loader: it is not linked statically"
        ! printf '%s\n' "$dynamic" | grep -q NEEDED ||
            fail "$1 needs shared libraries: it is not linked statically"
        ;;
    esac
    ! printf '%s\n' "$sections" | grep -q -E ' \.(symtab|debug_info) ' ||
        fail "$1 is not stripped: it holds symbols or debugging information"
    ! printf '%s\n' "$sections" | grep -q ' \.comment ' ||
        fail "$1 still holds the compilers' .comment section"
}

stand_in() {
    printf '#!/bin/sh\nexec %s -0 "$0" "%s" "$@"\n' "$BBSPG_EMULATOR" "$1" >"$2"
    chmod 755 "$2"
}
