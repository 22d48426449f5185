#!/usr/bin/env python3
# After the tests of the coverage build: the lines and branches of each of
# the program's source files that the tests reached, from the counters gcov
# wrote, and the totals of the program and of the checker.
#
# A line that no test can reach is marked in the source, with the reason
# behind the marker: "// LCOV_EXCL_LINE reason" for that line, or
# "// LCOV_EXCL_START reason" ... "// LCOV_EXCL_STOP" for the lines between.
# Marked lines are counted apart and listed with their reasons; a marker
# without a reason hides nothing, and a marked line that a test reached is
# listed as such, since its reason no longer holds.
#
# Exit status 1 when a line of the program is neither reached nor marked,
# when the checker's lines reached fall below 95 % of those counted, or a
# marker is wrong; else 0.
# Usage: coverage-report.py BUILD_FOLDER SOURCE_FOLDER
# SPDX-License-Identifier: GPL-2.0-or-later
import json
import os
import re
import subprocess
import sys

# The least share of the checker's lines, and of bbspg-new's, that the tests
# must reach: some of them are Windows' own or need another user, or a failed
# read of a file just opened, and are reached only there.
CHECKER_LEAST = 95.0

MARKER = re.compile(r"LCOV_EXCL_(LINE|START|STOP)\b[\s:]*(.*?)\s*(\*/)?\s*$")


def markers(path):
    """The marked lines of a source file, {line: reason}, and its faulty markers."""
    marked, faults = {}, []
    start = None  # (line, reason) of an open LCOV_EXCL_START
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            found = MARKER.search(line)
            kind, reason = (found.group(1), found.group(2)) if found else (None, "")
            if kind == "START":
                if start is not None:
                    faults.append((number, "LCOV_EXCL_START inside another"))
                start = (number, reason)
                if not reason:
                    faults.append((number, "LCOV_EXCL_START without a reason"))
            elif kind == "STOP":
                if start is None:
                    faults.append((number, "LCOV_EXCL_STOP without its START"))
                start = None
            elif start is not None:
                if start[1]:
                    marked[number] = start[1]
            elif kind == "LINE":
                if reason:
                    marked[number] = reason
                else:
                    faults.append((number, "LCOV_EXCL_LINE without a reason"))
    if start is not None:
        faults.append((start[0], "LCOV_EXCL_START without its STOP"))
    return marked, faults


def ranges(numbers):
    """1, 2, 3, 7 as "1-3, 7"."""
    parts, numbers = [], sorted(numbers)
    i = 0
    while i < len(numbers):
        j = i
        while j + 1 < len(numbers) and numbers[j + 1] == numbers[j] + 1:
            j += 1
        parts.append(str(numbers[i]) if i == j else "%d-%d" % (numbers[i], numbers[j]))
        i = j + 1
    return ", ".join(parts)


def counters(build, src):
    """The counts that gcov wrote under build for the files under src:
    {file: {line: count}} and {file: {(line, index): count}} of branches."""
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

    return lines, branches


def part(name):
    """Whether a file under src/ is the checker's, bbspg-new's or the program's."""
    checker = name.startswith("check" + os.sep) or name.startswith(os.path.join("platform", "inspect") + os.sep)
    maker = name.startswith("new" + os.sep) or name.startswith(os.path.join("platform", "new") + os.sep)
    return "checker" if checker else "bbspg-new" if maker else "program"


def main():
    build, source = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    src = os.path.join(source, "src") + os.sep
    lines, branches = counters(build, src)
    if not lines:
        print("coverage: no counters found under " + build)
        sys.exit(0)

    totals = {}
    listed = []    # (name, first line, last line, reason) of the marked lines
    problems = []  # what makes the report fail
    print("Coverage of the sources: lines reached of those counted, branches taken")
    for path in sorted(lines):
        if not lines[path]:
            continue
        name = path[len(src):]
        kind = part(name)
        marked, faults = markers(path)
        for number, fault in faults:
            problems.append("%s:%d: %s" % (name, number, fault))
        counted = {n: c for n, c in lines[path].items() if n not in marked}
        excluded = sorted(n for n in lines[path] if n in marked)
        for number in excluded:
            if lines[path][number] > 0:
                problems.append("%s:%d: marked unreachable (%s), but a test reached it" % (name, number, marked[number]))
        # The marked lines in runs of one reason, as the source gives them.
        for number in sorted(marked):
            if listed and listed[-1][0] == name and listed[-1][2] == number - 1 and listed[-1][3] == marked[number]:
                listed[-1][2] = number
            else:
                listed.append([name, number, number, marked[number]])
        file_branches = {key: count for key, count in branches[path].items() if key[0] not in marked}
        reached = sum(1 for count in counted.values() if count > 0)
        taken = sum(1 for count in file_branches.values() if count > 0)
        sums = totals.setdefault(kind, [0, 0, 0, 0, 0])
        for i, value in enumerate((reached, len(counted), taken, len(file_branches), len(excluded))):
            sums[i] += value
        missed = [number for number, count in counted.items() if count == 0]
        if missed and kind == "program":
            problems.append("%s: lines not reached and not marked: %s" % (name, ranges(missed)))
        print("  %-44s %5.1f %% of %4d lines  %5.1f %% of %4d branches%s%s" % (
            name, 100.0 * reached / max(len(counted), 1), len(counted),
            100.0 * taken / max(len(file_branches), 1), len(file_branches),
            "  (%d marked)" % len(excluded) if excluded else "",
            "  not reached: " + ranges(missed) if missed else ""))
    for kind in ("program", "checker", "bbspg-new"):
        if kind in totals:
            reached, counted, taken, total_branches, excluded = totals[kind]
            print("  %-44s %5.1f %% of %4d lines  %5.1f %% of %4d branches  (%d marked)" % (
                "all of the " + kind, 100.0 * reached / max(counted, 1), counted,
                100.0 * taken / max(total_branches, 1), total_branches, excluded))
            if kind != "program" and 100.0 * reached / max(counted, 1) < CHECKER_LEAST:
                problems.append("%s: %.1f %% of its lines reached, less than %.0f %%" % (
                    "the checker" if kind == "checker" else kind, 100.0 * reached / max(counted, 1), CHECKER_LEAST))
    # Only the lines that gcov counts are listed: a marked comment or brace
    # hides nothing.
    listed = [entry for entry in listed if any(n in lines.get(src + entry[0], {}) for n in range(entry[1], entry[2] + 1))]
    if listed:
        print("Lines marked unreachable, and why:")
        for name, first, last, reason in listed:
            print("  %s:%s: %s" % (name, first if first == last else "%d-%d" % (first, last), reason))
    if problems:
        print("Coverage problems:")
        for problem in problems:
            print("  " + problem)
        sys.exit(1)


if __name__ == "__main__":
    main()
