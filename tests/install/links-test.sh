#!/bin/sh
# Checks that every relative link of the project's documents leads
# somewhere: README.md, CONTRIBUTING.md and each guide of doc/ link to one
# another by path, and a link with "#heading" names a heading of its file
# as GitHub forms its anchor (lower case, spaces as "-", other punctuation
# dropped). Code, indented or between backquotes, holds no links.
#   links-test.sh SOURCE_DIR
# SPDX-License-Identifier: GPL-2.0-or-later
set -eu
source=$1
. "$(dirname "$0")/expected-files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The anchors of a Markdown file's headings, one a line.
anchors() {
    sed -n 's/^#\{1,6\} \{1,\}//p' "$1" | tr 'A-Z' 'a-z' | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}

# Each link of FILE, as "FILE LINE TARGET", code left out.
links() {
    awk -v file="$1" '
        /^    / { next }
        /^```/ { fenced = !fenced; next }
        fenced { next }
        {
            line = $0
            gsub(/`[^`]*`/, "", line)
            while (match(line, /\]\([^)]*\)/)) {
                print file " " NR " " substr(line, RSTART + 2, RLENGTH - 3)
                line = substr(line, RSTART + RLENGTH)
            }
        }' "$source/$1"
}

documents=$(cd "$source" && ls README.md CONTRIBUTING.md doc/*.md)
for document in $documents; do
    links "$document"
done >"$work/links"
[ -s "$work/links" ] || fail "the documents hold no links"

broken=0
while read -r document line target; do
    case $target in
    http://* | https://* | mailto:*) continue ;;
    esac
    path=${target%%#*}
    anchor=
    [ "$path" = "$target" ] || anchor=${target#*#}
    if [ -z "$path" ]; then
        file=$source/$document
    else
        file=$(dirname "$source/$document")/$path
    fi
    if [ ! -e "$file" ]; then
        echo "$document:$line: $target: no file $path"
        broken=$((broken + 1))
    elif [ -n "$anchor" ] && ! anchors "$file" | grep -qx -- "$anchor"; then
        echo "$document:$line: $target: no heading with the anchor #$anchor"
        broken=$((broken + 1))
    fi
done <"$work/links"
[ "$broken" = 0 ] || fail "$broken links lead nowhere"
echo "every one of the $(wc -l <"$work/links") links of $(echo $documents | wc -w) documents leads to its file and heading"
