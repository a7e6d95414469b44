#!/usr/bin/env python3
"""Names the call stacks a benchmark prints with VELTO_ALLOCATION_SITES=1.

    VELTO_ALLOCATION_SITES=1 build/release/bench/<name>_bench 2>sites.txt
    scripts/allocation_sites.py [--all] sites.txt

Each "<module> 0x<offset>" line becomes the functions and source lines there (inlined frames
included), through one addr2line run per module.
"""
import re
import subprocess
import sys

FRAME = re.compile(r"^(\s+)(\S+) 0x([0-9a-f]+)$")


def shorten(function):
    depth = 0
    for index, char in enumerate(function):
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
        elif char == "(" and depth == 0 and index > 0 and not function.startswith("operator", index - 8):
            return function[:index]
    return function


def main(path, keep_all):
    lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    wanted = {}
    for line in lines:
        match = FRAME.match(line)
        if match:
            wanted.setdefault(match.group(2), set()).add(match.group(3))
    names = {}
    for module, offsets in wanted.items():
        ordered = sorted(offsets)
        output = subprocess.run(["addr2line", "-a", "-f", "-C", "-i", "-s", "-e", module] + ["0x" + o for o in ordered],
                                capture_output=True, text=True, check=False).stdout.splitlines()
        current = None
        for entry in output:
            if entry.startswith("0x"):
                current = (module, "%x" % int(entry, 16))
                names[current] = []
            elif current is not None:
                names[current].append(entry)
    for line in lines:
        match = FRAME.match(line)
        if not match:
            print(line)
            continue
        found = names.get((match.group(2), "%x" % int(match.group(3), 16)))
        if not found:
            print(line)
            continue
        # addr2line gives pairs: function, then file:line. The standard library's own frames
        # are left out (--all keeps them), and so are argument lists.
        for i in range(0, len(found) - 1, 2):
            function = found[i]
            if not keep_all and re.match(r"^(void |bool )?(std::|__gnu_cxx::|benchmark::|operator new)", function):
                continue
            print("%s%s  %s" % (match.group(1), shorten(function), found[i + 1]))


if __name__ == "__main__":
    main([a for a in sys.argv[1:] if a != "--all"][0], "--all" in sys.argv[1:])
