#!/bin/sh
# bbspg.exe imports nothing beyond KERNEL32.DLL and the C runtime that every
# Windows has (msvcrt.dll, or the api-ms-win-crt-* sets of the universal
# one): no DLL of the compiler's to copy beside it.
# Usage: imports-test.sh OBJDUMP BBSPG.EXE
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
objdump=$1
program=$2
names=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "bbspg.exe imports:" $names
printf '%s\n' "$names" | grep -qix 'kernel32.dll' || { echo "KERNEL32.DLL is not imported" >&2; exit 1; }
status=0
for name in $names; do
    case $(printf '%s' "$name" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll | api-ms-win-crt-*.dll) ;;
    *) echo "bbspg.exe imports $name, which Windows does not bring" >&2; status=1 ;;
    esac
done
exit $status
