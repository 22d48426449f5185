#!/bin/sh
# Renders the manual page with one formatter and fails on any warning it
# gives. Skips (status 77) where that formatter is not installed.
#   manual-test.sh groff|mandoc MANUAL
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
tool=$1 manual=$2

if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (apt-get install $tool)"
    exit 77
fi

messages=$(mktemp)
trap 'rm -f "$messages"' EXIT
status=0
case $tool in
groff) groff -ww -man -Tutf8 -z "$manual" >"$messages" 2>&1 || status=$? ;;
mandoc) mandoc -T lint -W style "$manual" >"$messages" 2>&1 || status=$? ;;
*) echo "unknown formatter $tool"; exit 2 ;;
esac
if [ "$status" -ne 0 ] || [ -s "$messages" ]; then
    cat "$messages"
    echo "FAIL: $tool finds fault with $manual (status $status)"
    exit 1
fi
echo "$tool renders $manual without a warning"
