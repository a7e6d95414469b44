#!/usr/bin/env python3
"""Reads every level file of a folder as a sokoban "Board Layout" text by the board's rule and
writes, per file, its grid size and the squares whose character makes no cell, so the engine's
reader can be checked against a reading it did not make.

Rule: backslash-n and line feeds break lines (two backslashes are one); lines that are blank
once blanks, tabs, CR and LF are trimmed, or that start with ';', are dropped; rows = lines - 2,
columns = widest (length - own leading spaces) - 2, each 0 when not above 0; square (c, r) is
the character at position indentation + 1 + c of kept line r + 1 (a space past its end), the
indentation being the fewest leading spaces of any kept line.

Output lines: "<file> <rows> <columns>", then "  <line> <column>" (1-based, as typed) for each
square that is not one of ' ', '#', '.', '@', '$'.

Usage: sokoban_board_counts.py FOLDER > tests/data/sokoban/cavepacker_boards.txt
"""
import os
import sys


def unescape(data):
    out = bytearray()
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0x5C and i + 1 < len(data) and data[i + 1] in (0x5C, 0x6E):
            out.append(0x5C if data[i + 1] == 0x5C else 0x0A)
            i += 2
            continue
        out.append(b)
        i += 1
    return bytes(out)


def read_board(data):
    text = unescape(data)
    lines = text.split(b"\n") if text else []
    kept = [(n + 1, line) for n, line in enumerate(lines)
            if not (line.startswith(b";") or line.strip(b" \t\r\n") == b"")]
    if not kept:
        return 0, 0, []
    def leading(line):
        return len(line) - len(line.lstrip(b" "))
    indentation = min(leading(line) for _, line in kept)
    width = max(len(line) - leading(line) for _, line in kept)
    rows = len(kept) - 2 if len(kept) > 2 else 0
    columns = width - 2 if width > 2 else 0
    others = []
    for r in range(rows):
        number, line = kept[r + 1]
        for c in range(columns):
            position = indentation + 1 + c
            square = line[position:position + 1] or b" "
            if square not in (b" ", b"#", b".", b"@", b"$"):
                others.append((number, position + 1))
    return rows, columns, others


def main():
    folder = sys.argv[1]
    for name in sorted(os.listdir(folder)):
        if not (name.endswith(".sok") or name.endswith(".sol")):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            rows, columns, others = read_board(f.read())
        print(f"{name} {rows} {columns}")
        for line, column in others:
            print(f"  {line} {column}")


if __name__ == "__main__":
    main()
