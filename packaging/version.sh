#!/bin/sh
# Prints the version of bbspg: the upstream part of the version of the first
# entry of debian/changelog, the only place it is set, without the Debian
# revision ("0.1.0" of "0.1.0-1"). It reads that file alone, never the
# history of a clone, so that the same source gives the same version
# wherever it is built. A snapshot entry that packaging/snapshot.sh wrote
# gives the snapshot's version ("0.1.0+git20270103.5.abc1234").
#   version.sh [SOURCE_DIR]
#   version.sh --debian [SOURCE_DIR]   the whole version, revision and all
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
whole=
if [ "${1:-}" = --debian ]; then
    whole=yes
    shift
fi
source=${1:-.}
changelog=$source/debian/changelog

debian=$(sed -n '1s/^bbspg (\([^)]*\)) .*/\1/p' "$changelog")
upstream=${debian%-*}
# X.Y.Z, or X.Y.Z+gitDATE.COUNT.COMMIT, each with a Debian revision: the
# forms CMake, the Windows resource and dpkg all read alike.
case $upstream in
*[!0-9a-z.+]* | *+*+* | .* | *..*) upstream= ;;
esac
numbers=${upstream%%+*}
snapshot=${upstream#"$numbers"}
case $numbers in
*[!0-9.]* | *.*.*.* | *.) numbers= ;;
[0-9]*.[0-9]*.[0-9]*) ;;
*) numbers= ;;
esac
case $snapshot in
'') ;;
+git[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].[0-9]*.[0-9a-f]*) ;;
*) numbers= ;;
esac
revision=${debian##*-}
case $debian in
*-*) ;;
*) revision= ;;
esac
case $revision in
'' | *[!0-9a-z.+~]*) numbers= ;;
esac
if [ -z "$numbers" ]; then
    echo "version.sh: the first line of $changelog names no version of the form X.Y.Z-N or X.Y.Z+gitYYYYMMDD.COUNT.COMMIT-N" >&2
    exit 1
fi
if [ -n "$whole" ]; then
    echo "$debian"
else
    echo "$upstream"
fi
