#!/bin/bash
# Runs every fuzz target for a fixed time from the seed corpus in
# fuzz/corpus (new inputs go to a scratch corpus in the build folder, never
# into the repository) and prints the executions of each. A finding stops
# the run with a non-zero status and leaves the input in BUILD/fuzz-findings.
#   fuzz/run.sh SECONDS [BUILD_DIR]
# SPDX-License-Identifier: GPL-2.0-or-later
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
source=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$source/build-fuzz}
mkdir -p "$build/fuzz-findings"
for target in words macros configuration section relay; do
    scratch="$build/fuzz-corpus/$target"
    mkdir -p "$scratch"
    log="$build/fuzz-findings/$target.log"
    status=0
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
        -dict="$source/fuzz/bbspg.dict" -artifact_prefix="$build/fuzz-findings/$target-" \
        "$scratch" "$source/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log"
        echo "fuzz_$target: FINDING after ${runs:-?} executions (status $status), input in $build/fuzz-findings"
        exit 1
    fi
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no finding"
done
