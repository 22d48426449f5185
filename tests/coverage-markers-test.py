#!/usr/bin/env python3
# The markers of unreachable lines as tests/coverage-report.py reads them:
# which lines each marks, with which reason, and which markers are faults
# (no reason, a START without its STOP and the like), so that no line is
# hidden without a reason shown.
# Usage: coverage-markers-test.py; exit status 0 when every case holds.
# SPDX-License-Identifier: GPL-2.0-or-later
import importlib.util
import os
import sys
import tempfile

here = os.path.dirname(os.path.realpath(__file__))
spec = importlib.util.spec_from_file_location("report", os.path.join(here, "coverage-report.py"))
report = importlib.util.module_from_spec(spec)
spec.loader.exec_module(report)

CASES = [
    # name, source lines, marked {line: reason}, faults [(line, text)]
    ("one line with its reason",
     ["int a;", "return 0;  // LCOV_EXCL_LINE every case returns above"],
     {2: "every case returns above"}, []),
    ("a reason behind a colon, in a C comment",
     ["x = 1; /* LCOV_EXCL_LINE: only on a full disk */"],
     {1: "only on a full disk"}, []),
    ("a line without a reason hides nothing",
     ["return 0;  // LCOV_EXCL_LINE", "return 1; // LCOV_EXCL_LINE   "],
     {}, [(1, "LCOV_EXCL_LINE without a reason"), (2, "LCOV_EXCL_LINE without a reason")]),
    ("the lines between START and STOP, not the markers",
     ["a;", "// LCOV_EXCL_START no caller asks for it", "b;", "c;", "// LCOV_EXCL_STOP", "d;"],
     {3: "no caller asks for it", 4: "no caller asks for it"}, []),
    ("START without a reason hides nothing",
     ["// LCOV_EXCL_START", "b;", "// LCOV_EXCL_STOP"],
     {}, [(1, "LCOV_EXCL_START without a reason")]),
    ("START without its STOP",
     ["// LCOV_EXCL_START why", "b;"],
     {2: "why"}, [(1, "LCOV_EXCL_START without its STOP")]),
    ("STOP without its START",
     ["a;", "// LCOV_EXCL_STOP"],
     {}, [(2, "LCOV_EXCL_STOP without its START")]),
    ("START inside another",
     ["// LCOV_EXCL_START one", "a;", "// LCOV_EXCL_START two", "b;", "// LCOV_EXCL_STOP"],
     {2: "one", 4: "two"}, [(3, "LCOV_EXCL_START inside another")]),
    ("a name that only begins like a marker",
     ["// LCOV_EXCL_LINES are not markers"],
     {}, []),
]


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, source, marked, faults in CASES:
            path = os.path.join(folder, "Source.cpp")
            with open(path, "w", encoding="utf-8") as file:
                file.write("\n".join(source) + "\n")
            got = report.markers(path)
            if got != (marked, faults):
                failed += 1
                print("FAILED: %s\n  expected %r\n  got      %r" % (name, (marked, faults), got))
    for numbers, text in (([], ""), ([7], "7"), ([1, 2, 3, 7, 9, 10], "1-3, 7, 9-10")):
        if report.ranges(numbers) != text:
            failed += 1
            print("FAILED: ranges(%r) is %r, not %r" % (numbers, report.ranges(numbers), text))
    print("%d cases, %d failed" % (len(CASES) + 3, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
