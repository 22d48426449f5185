#!/bin/sh
# Builds each probe target and holds the outcome against its row: "fails"
# must stop the build on the header it names, "builds" must build.
# Usage: probe-test.sh CMAKE BUILD_FOLDER TARGET|HEADER|OUTCOME...
# SPDX-License-Identifier: GPL-2.0-or-later
set -u
cmake=$1
build=$2
shift 2
status=0
for row in "$@"; do
    target=${row%%|*}
    rest=${row#*|}
    header=${rest%%|*}
    outcome=${rest#*|}
    if output=$("$cmake" --build "$build" --target "$target" 2>&1); then
        built=builds
    else
        built=fails
    fi
    if [ "$built" != "$outcome" ]; then
        echo "$target ($header): expected it $outcome, it $built" >&2
        printf '%s\n' "$output" >&2
        status=1
    elif [ "$built" = fails ] && ! printf '%s\n' "$output" | grep -qF "$header"; then
        echo "$target ($header): failed, but not on its header" >&2
        printf '%s\n' "$output" >&2
        status=1
    else
        echo "$target: $header $built"
    fi
done
exit $status
