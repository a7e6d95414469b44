#!/usr/bin/env python3
"""Applies a guide page's blocks to a game folder: apply_guide.py <page.md> <game folder>

As a reader follows docs/starting-a-game.md: each ```xml or ```replay block under "New file `x`:"
becomes that file, each under "In `x`, before the line that contains `y`:" goes in before the one
line of x that contains y, and each ```sh block under "In the game's folder, run:" runs in the
game folder, in the page's order. A block that does not apply stops it (exit 1) with the reason;
the suites apply the same blocks through tests/support/guide_snippets.cpp.
"""
import os
import re
import subprocess
import sys

NEW_FILE = re.compile(r"New file `([^`]+)`:\s*$")
INSERT = re.compile(r"In `([^`]+)`, before the line that contains `([^`]+)`:\s*$")
RUN = "In the game's folder, run:"


def apply(folder, place, text):
    name, anchor = place
    path = os.path.join(folder, name)
    if not anchor:
        if os.path.exists(path):
            raise ValueError("%s is not a new file" % name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return
    with open(path, encoding="utf-8") as f:
        whole = f.read()
    at = whole.find(anchor)
    if at < 0 or whole.find(anchor, at + 1) >= 0:
        raise ValueError("%s has %s line that contains %s" % (name, "no" if at < 0 else "more than one", anchor))
    start = whole.rfind("\n", 0, at) + 1
    with open(path, "w", encoding="utf-8") as f:
        f.write(whole[:start] + text + whole[start:])


def main(argv):
    if len(argv) != 2:
        print(__doc__.split("\n")[0], file=sys.stderr)
        return 2
    page, folder = argv
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    place, run, kind, block = None, False, None, None
    for line in lines:
        if block is not None:
            if not line.startswith("```"):
                block.append(line)
                continue
            text = "\n".join(block) + "\n"
            if kind in ("xml", "replay", "json"):
                if place is None:
                    raise ValueError("a %s block with no place given before it" % kind)
                apply(folder, place, text)
                place = None
            elif kind == "sh" and run:
                subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=folder, check=True)
            block, run = None, False
            continue
        if line.startswith("```"):
            kind, block = line[3:], []
            continue
        if NEW_FILE.search(line):
            place = (NEW_FILE.search(line).group(1), "")
        elif INSERT.search(line):
            place = INSERT.search(line).groups()
        if line.strip():
            run = line == RUN
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (ValueError, OSError, subprocess.CalledProcessError) as failure:
        print("apply_guide.py: %s" % failure, file=sys.stderr)
        sys.exit(1)
