#!/usr/bin/env python3
"""Reads the slider layout cases with python's own string rules (str.strip and str.split for the
trimming split, a left-to-right re.sub for the unescaping) and checks every expectation of the
table: the C++ suite reads the same file, so both sides agree on one source."""
import re
import sys

BLANKS = " \t\r\n"
BOARD_CELLS = {" ": (3, 0), "-": (1, 0), "|": (2, 0), "X": (0, 0), "h": (1, 2), "v": (2, 2),
               "c": (3, 2), "H": (1, 1), "V": (2, 1), "C": (3, 1)}


def unescape(text):
    return re.sub(r"\\(\\|n)", lambda m: "\\" if m.group(1) == "\\" else "\n", text)


def decode(field):
    return re.sub(r"%([0-9A-F]{2})", lambda m: chr(int(m.group(1), 16)), field)


def board(text):
    typed = unescape(text).split("\n")
    # The trimming split: the whole text stripped, then every piece.
    whole = [piece.strip(BLANKS) for piece in unescape(text).strip(BLANKS).split("\n")]
    kept = [(k + 1, line.strip(BLANKS)) for k, line in enumerate(typed)]
    kept = [(n, line) for n, line in kept if line and not line.startswith("#")]
    assert [line for _, line in kept] == [l for l in whole if l and not l.startswith("#")]
    if not kept:
        return ("ok", "0x0", 0)
    width = len(kept[0][1])
    for k, (number, line) in enumerate(kept):
        if len(line) != width:
            return ("bad", "", number)
        edge = k in (0, len(kept) - 1)
        if any(c != "X" for i, c in enumerate(line) if edge or i in (0, width - 1)):
            return ("bad", "", number)
    rows, columns = max(len(kept) - 2, 0), max(width - 2, 0)
    for number, line in kept[1:1 + rows]:
        if any(c not in BOARD_CELLS for c in line[1:1 + columns]):
            return ("bad", "", number)
    return ("ok", "%dx%d" % (rows, columns), 0)


def block(text):
    typed = unescape(text).split("\n") if text else []
    rows = [(k + 1, line) for k, line in enumerate(typed) if line and line[0] != "#" and line.strip(" ")]
    pivot = None
    for r, (number, line) in enumerate(rows):
        if "O" in line:
            if pivot is not None:
                return ("bad", "", number)
            pivot = (line.index("O"), r)
    if pivot is None:
        return ("bad", "", 0)
    pieces = []
    for r, (number, line) in enumerate(rows):
        body = line.strip(" ")
        start = len(line) - len(line.lstrip(" "))
        for i, c in enumerate(body):
            if c not in "XO":
                return ("bad", "", number)
            pieces.append("%d,%d" % (start + i - pivot[0], r - pivot[1]))
    return ("ok", " ".join(pieces), 0)


def main():
    failures = 0
    count = 0
    with open(sys.argv[1], encoding="latin-1") as table:
        for raw in table:
            raw = raw.rstrip("\n")
            if not raw or raw.startswith("#"):
                continue
            kind, name, expect, result, line, text = raw.split("\t")
            got = (board if kind == "board" else block)(decode(text))
            want = (expect, result, int(line))
            count += 1
            if got != want:
                failures += 1
                print("%s '%s': expected %s, python reads %s" % (kind, name, want, got))
    if count == 0:
        print("no cases read")
        return 1
    print("%d cases, %d failures" % (count, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
