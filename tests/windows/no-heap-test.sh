#!/bin/sh
# The program's own code on Windows allocates no memory: none of its objects
# refers to an allocator of the C runtime, of C++ or of Windows.
# Usage: no-heap-test.sh NM OBJECT-OR-ARCHIVE...
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
nm=$1
shift
undefined=$("$nm" -u "$@" | sed -n 's/^ *U //p' | sort -u)
[ -n "$undefined" ] || { echo "no symbols read from $*" >&2; exit 1; }
found=$(printf '%s\n' "$undefined" |
    grep -E '^(__imp_)?(malloc|calloc|realloc|free|_?strdup|_Znw|_Zna|_Zdl|_Zda|HeapAlloc|HeapReAlloc|LocalAlloc|GlobalAlloc|VirtualAlloc)' || true)
if [ -n "$found" ]; then
    echo "the program's own code refers to an allocator:" >&2
    printf '%s\n' "$found" >&2
    exit 1
fi
echo "no allocator among the $(printf '%s\n' "$undefined" | wc -l) symbols the program's objects use"
