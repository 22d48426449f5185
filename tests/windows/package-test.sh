#!/bin/sh
# The zip for Windows, as a BPQ32 sysop gets it: cpack -G ZIP makes it; it
# holds exactly the programs, README.txt, LICENSE.txt, SOURCE.txt with the
# source tarball of the tree, the manuals (made from
# the manual pages) and the example PGs, every text with CR LF line ends and
# nothing of Linux in it; the examples, copied into C:\BPQ32\PG\ of the wine prefix, give what
# README.txt shows, run by wine's command interpreter.
# Usage: package-test.sh BUILD-FOLDER "EMULATOR WORDS" VERSION
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
build=$1
emulator=$(printf '%s' "$2" | tr ';' ' ')
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cr=$(printf '\r')
(cd "$build" && cpack -G ZIP -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
zip=$(ls "$scratch"/out/bbspg-*-windows-x86_64.zip)
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
top=$(basename "$zip" .zip)
unpacked=$scratch/unpacked/$top
status=0
fail() {
    echo "$*" >&2
    status=1
}

# Exactly these files, in one folder.
(cd "$scratch/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files"
version=$3
LC_ALL=C sort >"$scratch/wanted" <<LIST
$top/LICENSE.txt
$top/README.txt
$top/SOURCE.txt
$top/bbspg-$version.tar.gz
$top/bbspg-check.exe
$top/bbspg-check.txt
$top/bbspg-new.exe
$top/bbspg-new.txt
$top/bbspg.exe
$top/bbspg.txt
$top/examples/PG/INF.SYS
$top/examples/PG/INFO.CFG
$top/examples/PG/INFO.TXT
$top/examples/PG/WELCOME.CFG
$top/examples/PG/WELCOME.TXT
LIST
diff -u "$scratch/wanted" "$scratch/files" >&2 || fail "the zip does not hold the files it should (- wanted, + found)"

# Every text: each line ended by CR LF (Notepad of older Windows shows a file
# with LF alone as one line), no CR elsewhere, the last line ended too.
for file in LICENSE.txt README.txt SOURCE.txt bbspg.txt bbspg-check.txt bbspg-new.txt examples/PG/INFO.CFG examples/PG/INFO.TXT examples/PG/WELCOME.CFG \
    examples/PG/WELCOME.TXT; do
    path=$unpacked/$file
    [ -f "$path" ] || continue
    lines=$(wc -l <"$path")
    ended=$(grep -c "$cr\$" "$path" || true)
    crs=$(tr -cd '\r' <"$path" | wc -c)
    last=$(tail -c 2 "$path" | od -An -c | tr -d ' ')
    [ "$lines" -gt 0 ] && [ "$lines" = "$ended" ] && [ "$crs" = "$lines" ] && [ "$last" = '\r\n' ] ||
        fail "$file: not every line ends in CR LF ($lines LF, $ended CR LF, $crs CR, ends in '$last')"
done

# Nothing of Linux for a Windows sysop: no Linux paths, packages or shell.
if grep -n -E '/usr/|/var/|/etc/|\bapt\b|sudo|\.sh\b|unix2dos|\./' "$unpacked"/*.txt "$unpacked"/examples/PG/*.CFG \
    >"$scratch/linux"; then
    cat "$scratch/linux" >&2
    fail "the texts of the zip speak of Linux"
fi
# The folder lines of the examples are BPQ32's PG folder, in full.
for cfg in INFO WELCOME; do
    folders=$(tr -d '\r' <"$unpacked/examples/PG/$cfg.CFG" | grep -v '^#' | head -n 2 | tr '\n' ' ')
    [ "$folders" = 'C:\BPQ32\PG\ C:\BPQ32\PG\ ' ] || fail "$cfg.CFG: folder lines '$folders', not C:\\BPQ32\\PG\\ twice"
done
grep -q "^Version $version$cr\$" "$unpacked/README.txt" || fail "README.txt does not give the version $version"
grep -q "^  bbspg-$version\.tar\.gz$cr\$" "$unpacked/SOURCE.txt" || fail "SOURCE.txt does not name bbspg-$version.tar.gz"
for manual in bbspg.txt bbspg-check.txt bbspg-new.txt; do
    grep -q "bbspg $version for Windows" "$unpacked/$manual" || fail "$manual does not give the version $version"
done
# Each manual is its manual page as the build configured it, rendered as
# text with the page's Windows parts (the register windows at 1), so that a
# rule is written once for both systems.
for page in bbspg bbspg-check bbspg-new; do
    sed -e 's/^\.nr windows 0$/.nr windows 1/' -e "/^\.TH /s/\"bbspg $version\"/\"bbspg $version for Windows\"/" \
        "$build/man/$page.1" >"$scratch/$page.1"
    mandoc -T ascii "$scratch/$page.1" | sed 's/.\x08//g' >"$scratch/$page.txt"
    tr -d '\r' <"$unpacked/$page.txt" | cmp -s - "$scratch/$page.txt" ||
        fail "$page.txt is not man/$page.1 rendered with its Windows parts"
    grep -q "^ *$page\\.exe - " "$scratch/$page.txt" ||
        fail "man/$page.1 rendered for Windows does not name $page.exe: its Windows parts are missing"
done
cmp -s "$unpacked/LICENSE.txt" /dev/null && fail "LICENSE.txt is empty"
# The source in the zip is the source tree's, as the source package has it.
source=$(cd "$(dirname "$0")/../.." && pwd)
mkdir "$scratch/source"
sh "$source/packaging/orig-tarball.sh" "$source" "$scratch/source" >/dev/null
cmp -s "$scratch/source/bbspg_$version.orig.tar.gz" "$unpacked/bbspg-$version.tar.gz" ||
    fail "bbspg-$version.tar.gz is not the source tarball of $source"
# Each program's header holds the time of the changelog's first entry, not
# that of its link or strip.
date=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$source/debian/changelog" | head -1)
epoch=$(date -u -d "$date" +%s)
for program in bbspg.exe bbspg-check.exe bbspg-new.exe; do
    header=$(od -An -t u4 -j 60 -N 4 "$unpacked/$program" | tr -d ' ')
    stamp=$(od -An -t u4 -j $((header + 8)) -N 4 "$unpacked/$program" | tr -d ' ')
    [ "$stamp" = "$epoch" ] || fail "$program: its header's time is $stamp, not the changelog's $epoch ($date)"
done
[ "$(wc -c <"$unpacked/examples/PG/INF.SYS")" = 1080 ] || fail "the example user file does not hold three records"

# The examples where README.txt puts them, each PG a copy of bbspg.exe and
# the check in C:\BPQ32, and the commands of each section of README.txt
# that shows some, run in a batch file (so that each %ERRORLEVEL% is that of
# the line before): their output is the lines that the section shows below
# them.
bpq=$WINEPREFIX/drive_c/BPQ32
prompt='  C:\BPQ32> '
#   run_batch BATCH-FILE    (its output into $scratch/got, its errors into $scratch/errors)
# The batch file ends with the status of its last program: not looked at. A
# wine that could not start cmd at all (it happens on a loaded machine)
# writes nothing: that start is tried again, up to three times.
run_batch() {
    for try in 1 2 3; do
        (cd "$scratch" && $emulator cmd /c "$1" >"$scratch/got" 2>"$scratch/errors") || true
        [ -s "$scratch/got" ] && break
    done
}
for section in "Trying a PG by hand" "Checking a setup"; do
    rm -rf "$bpq"
    mkdir -p "$bpq/PG"
    cp "$unpacked"/examples/PG/* "$bpq/PG/"
    cp "$unpacked/bbspg.exe" "$bpq/PG/INFO.EXE"
    cp "$unpacked/bbspg.exe" "$bpq/PG/WELCOME.EXE"
    cp "$unpacked/bbspg-check.exe" "$bpq/"
    tr -d '\r' <"$unpacked/README.txt" | awk -v title="$section" '
        $0 == title { inside = 1; next }
        inside && /^---/ { next }
        inside && /^[^ ]/ && seen { exit }
        inside && /^  / { seen = 1 }
        inside { print }' >"$scratch/section"
    {
        printf '@echo off\r\ncd /d C:\\BPQ32\r\n'
        grep -F "$prompt" "$scratch/section" | cut -c 13- | sed 's/$/\r/'
    } >"$bpq/try.bat"
    awk -v prompt="$prompt" '
        index($0, prompt) == 1 { inside = 1; next }
        inside && /^$/ { exit }
        inside { print substr($0, 3) "\r" }' "$scratch/section" >"$scratch/expected"
    [ "$(grep -c . "$bpq/try.bat")" -gt 2 ] || fail "README.txt shows no commands in $section"
    run_batch 'C:\BPQ32\try.bat'
    if ! cmp -s "$scratch/expected" "$scratch/got"; then
        diff -u "$scratch/expected" "$scratch/got" >&2 || true
        sed 's/^/wine: /' "$scratch/errors" >&2
        fail "README.txt's commands in $section give other output than it shows (- README.txt, + wine)"
    fi
done
# README.txt's first PG: bbspg-new, run from the zip's folder where
# README.txt has it, on a C:\BPQ32 without its PG folder, prints the lines
# that README.txt shows below "it prints:".
rm -rf "$bpq"
mkdir -p "$bpq"
zipped=$WINEPREFIX/drive_c/$top
rm -rf "$zipped"
cp -r "$unpacked" "$zipped"
tr -d '\r' <"$unpacked/README.txt" | awk '
    $0 == "A first PG in one command" { inside = 1; next }
    inside && /it prints:$/ { shown = 1; next }
    shown && /^[^ ]/ { exit }
    shown { lines[n++] = $0 }
    END {
        while (n > 0 && lines[n - 1] == "") n--
        for (i = lines[0] == "" ? 1 : 0; i < n; i++) print substr(lines[i], 3) "\r"
    }' >"$scratch/expected"
[ "$(grep -c . "$scratch/expected")" -gt 5 ] || fail "README.txt shows no output of bbspg-new in A first PG in one command"
printf '@echo off\r\ncd /d C:\\%s\r\nbbspg-new --folder C:\\BPQ32 --section INFO\r\n' "$top" >"$bpq/new.bat"
run_batch 'C:\BPQ32\new.bat'
if ! cmp -s "$scratch/expected" "$scratch/got"; then
    diff -u "$scratch/expected" "$scratch/got" >&2 || true
    sed 's/^/wine: /' "$scratch/errors" >&2
    fail "README.txt's bbspg-new in A first PG in one command gives other output than it shows (- README.txt, + wine)"
fi
rm -rf "$bpq" "$zipped"
exit $status
