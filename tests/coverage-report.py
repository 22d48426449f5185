#!/usr/bin/env python3
# After the tests of the coverage build: the lines and branches of each of
# the program's source files that the tests reached, from the counters gcov
# wrote, and the totals of the program and of the checker.
# Usage: coverage-report.py BUILD_FOLDER SOURCE_FOLDER
# SPDX-License-Identifier: GPL-2.0-or-later
import json
import os
import subprocess
import sys

build, source = sys.argv[1], os.path.realpath(sys.argv[2])
src = os.path.join(source, "src") + os.sep

lines = {}     # file -> {line: count}
branches = {}  # file -> {(line, index): count}
for folder, _, names in os.walk(build):
    for name in names:
        if not name.endswith(".gcda"):
            continue
        run = subprocess.run(["gcov", "--json-format", "--stdout", "--branch-probabilities",
                              os.path.join(folder, name)],
                             cwd=folder, capture_output=True, text=True)
        for text in run.stdout.splitlines():
            if not text.startswith("{"):
                continue
            for unit in json.loads(text)["files"]:
                path = os.path.realpath(os.path.join(folder, unit["file"]))
                if not path.startswith(src):
                    continue
                file_lines = lines.setdefault(path, {})
                file_branches = branches.setdefault(path, {})
                for line in unit["lines"]:
                    number = line["line_number"]
                    file_lines[number] = file_lines.get(number, 0) + line["count"]
                    for index, branch in enumerate(line.get("branches", [])):
                        if branch.get("throw"):
                            continue
                        key = (number, index)
                        file_branches[key] = file_branches.get(key, 0) + branch["count"]

if not lines:
    print("coverage: no counters found under " + build)
    sys.exit(0)


def part(path):
    name = path[len(src):]
    checker = name.startswith("check" + os.sep) or os.path.basename(name) in (
        "Inspect.cpp", "StartForecast.cpp", "ForecastExec.cpp")
    return "checker" if checker else "program"


totals = {}
print("Coverage of the sources: lines reached, branches taken")
for path in sorted(lines):
    reached = sum(1 for count in lines[path].values() if count > 0)
    taken = sum(1 for count in branches[path].values() if count > 0)
    total_lines, total_branches = len(lines[path]), len(branches[path])
    kind = part(path)
    sums = totals.setdefault(kind, [0, 0, 0, 0])
    for i, value in enumerate((reached, total_lines, taken, total_branches)):
        sums[i] += value
    missed = sorted(number for number, count in lines[path].items() if count == 0)
    print("  %-44s %5.1f %% of %4d lines  %5.1f %% of %4d branches%s" % (
        path[len(src):], 100.0 * reached / max(total_lines, 1), total_lines,
        100.0 * taken / max(total_branches, 1), total_branches,
        ("  not reached: " + ", ".join(map(str, missed[:12])) + (" ..." if len(missed) > 12 else ""))
        if missed else ""))
for kind in ("program", "checker"):
    if kind in totals:
        reached, total_lines, taken, total_branches = totals[kind]
        print("  %-44s %5.1f %% of %4d lines  %5.1f %% of %4d branches" % (
            "all of the " + kind, 100.0 * reached / max(total_lines, 1), total_lines,
            100.0 * taken / max(total_branches, 1), total_branches))
