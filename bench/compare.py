#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs two builds of the program on the same random inputs and reports any
difference in standard output or exit status: a check that speed work kept
every byte of behaviour.

    bench/compare.py OLD-PROGRAM NEW-PROGRAM [CASES] [SEED]

The inputs aim at the fast paths: section texts with headers at and around
the boundaries of the text reader's buffer, Ctrl-Z, lone line feeds and lines over 255
characters; command files and macro values with commas, ampersands and
digits, near the 255 cut.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

CR, LF = b"\r", b"\n"
BUFFER = 128 * 1024  # the text reader's buffer, TextBufferSize


def config(run_mode, folder):
    lines = [b"# compare", folder.encode() + b"/", folder.encode() + b"/", run_mode, b"0", b"-----"]
    return b"".join(l + CR + LF for l in lines)


def line_end(rng):
    return rng.choice([CR + LF, CR + LF, CR + LF, CR, CR + LF + LF, CR + CR + LF, LF + CR])


def header(rng):
    words = [rng.choice([b"@@", b"@@x", b"@@@"])]
    for _ in range(rng.randint(0, 4)):
        words.append(rng.choice([b"1", b"12", b"2", b"0", b"@@", b"123", b"01", b"5", b"25", b"255", b"3"]))
    text = rng.choice([b" ", b"  "]).join(words)
    if rng.random() < 0.2:
        text += b" "
    return text


def body(rng):
    kind = rng.random()
    if kind < 0.05:
        return b""
    if kind < 0.1:
        return bytes(rng.choice(b"ab@\n ") for _ in range(rng.randint(256, 700)))
    if kind < 0.12:
        return b"x" * rng.randint(60000, 140000)
    if kind < 0.2:
        return rng.choice([b"@", b"@x", b" @@ 1", b"\n@@ 1", b"a@@ 1", b"@\n@"])
    return bytes(rng.choice(b"abcdefgh @,&12\n") for _ in range(rng.randint(1, 90)))


def section_text(rng):
    target = rng.choice([300, 3000, BUFFER // 2 + 100, BUFFER - 40, BUFFER + 3000, 3 * BUFFER + 500])
    out = bytearray()
    while len(out) < target:
        out += header(rng) if rng.random() < 0.15 else body(rng)
        out += line_end(rng)
    if rng.random() < 0.5:
        # a header line that starts right at, or just around, a buffer boundary
        boundary = rng.choice([BUFFER // 2, BUFFER, 2 * BUFFER]) + rng.randint(-3, 2)
        if boundary > 4 and boundary < len(out):
            out[boundary - 2:boundary] = CR + LF
            out[boundary:boundary + 4] = b"@@ 1"
    if rng.random() < 0.1:
        out[rng.randrange(len(out))] = 26
    if rng.random() < 0.2:
        out = out.rstrip(b"\r\n")
    return bytes(out)


def command_text(rng):
    out = bytearray()
    for _ in range(rng.randint(0, 40)):
        kind = rng.random()
        if kind < 0.1:
            line = bytes(rng.choice(b"&,1x") for _ in range(rng.randint(200, 300)))
        else:
            line = bytes(rng.choice(b"ab &&,123456780") for _ in range(rng.randint(0, 60)))
        out += line + line_end(rng)
    if rng.random() < 0.05:
        out += b"\x1a tail"
    return bytes(out)


def value(rng):
    kind = rng.random()
    if kind < 0.3:
        return "".join(rng.choice("ab,12") for _ in range(rng.randint(1, 8)))
    if kind < 0.5:
        return "".join(rng.choice("&12345x,") for _ in range(rng.randint(1, 6)))
    if kind < 0.6:
        return "y" * rng.randint(100, 250)
    return "".join(rng.choice("ABCXYZ-09") for _ in range(rng.randint(1, 7)))


def run(program, folder, name, arguments):
    path = os.path.join(folder, name)
    shutil.copy(program, path)
    done = subprocess.run([path] + arguments, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return done.returncode, done.stdout


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    differences = 0
    with tempfile.TemporaryDirectory() as folder:
        for case in range(cases):
            if case % 2 == 0:
                with open(os.path.join(folder, "PG.CFG"), "wb") as f:
                    f.write(config(b"1", folder))
                text = section_text(rng)
                with open(os.path.join(folder, "PG.TXT"), "wb") as f:
                    f.write(text)
                language = rng.choice([0, 1, 4, 11, 254, 255])
                with open(os.path.join(folder, "INF.SYS"), "wb") as f:
                    f.write(b"I7ABC" + bytes(88) + bytes([language]) + bytes(266))
                arguments = ["I7ABC-1", "5", "0", "0"]
            else:
                with open(os.path.join(folder, "PG.CFG"), "wb") as f:
                    f.write(config(b"2", folder))
                with open(os.path.join(folder, "PG.CMD"), "wb") as f:
                    f.write(command_text(rng))
                arguments = ["I7ABC-1", "5", "0", "0"] + [value(rng) for _ in range(rng.randint(0, 5))]
            results = [run(program, folder, "PG", arguments) for program in (old, new)]
            if results[0] != results[1]:
                differences += 1
                keep = os.path.join(tempfile.gettempdir(), "compare-case-%d" % case)
                shutil.copytree(folder, keep, dirs_exist_ok=True)
                print("case %d differs (arguments %r); its files are in %s" % (case, arguments, keep))
    print("%d cases, %d differ" % (cases, differences))
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
