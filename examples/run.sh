#!/bin/sh
# Runs the program on the example setups, as a BBS would start it, and shows
# what it writes and the exit status.
#   run.sh PROGRAM
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
program=$(realpath "$1")
examples=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Copies one example folder and links the program in under NAME.
setup() {
    rm -rf "${work:?}/$1"
    cp -R "$examples/$1" "$work/$1"
    ln -s "$program" "$work/$1/$2"
}

# Runs ./NAME ARGS... in the folder and shows the output and status.
show() {
    folder=$1
    shift
    echo "\$ ./$*"
    status=0
    (cd "$work/$folder" && "./$@" </dev/null) || status=$?
    echo "[exit status $status]"
    echo
}

echo "== Banner (fewer than four arguments)"
setup relay RELAY
show relay RELAY

echo "== RunMode 2: command relay (RELAY.CMD)"
show relay RELAY I7ABC-1 5 0 12 I7XYZ 10

echo "== RunMode 1: section display (SECTIONS.TXT, INF.SYS)"
setup sections SECTIONS
"$examples/make-user-file.sh" "$work/sections/INF.SYS" I7ABC:0 I7XYZ:1 I7QRS:4
show sections SECTIONS I7ABC-1 5 0 0
show sections SECTIONS I7XYZ-2 5 0 1
show sections SECTIONS I7QRS-0 5 0 2

echo "== Callsign exceptions (EXCEPT.CFG)"
setup exceptions EXCEPT
show exceptions EXCEPT I0SUB-1 5 0 12
show exceptions EXCEPT I0TXT-1 5 0 12
show exceptions EXCEPT I0CMD-1 5 0 12 I7XYZ
show exceptions EXCEPT I0SKIP-1 5 0 12 I7XYZ
show exceptions EXCEPT I7ABC-1 5 0 12 I7XYZ
