#!/usr/bin/env python3
"""No two objects of a game share a GUID: check_guids.py [game folder]

The game folder is the one the game runs from, holding `Game/` (the demo's is `demo/`, the
default); its `Game` folder itself is taken too. A folder with no project file under it is
refused (exit 2), so a mistyped path never passes as a game with no clashes.

Every object of the demo's project, scenes and templates is written with GUID="..."; an object
is found by its GUID (a switcher's target, an item's reference, the saved game's entries), so a
second object with the same GUID, in the same file or another, takes the first one's place.
The engine reads the eleven numbers into a 32-bit word, two 16-bit words and eight bytes, each
taking a number of its signed or its unsigned range (the engine writes the first one signed, a
maker mostly unsigned: -1576685468 and 2718281828 are the same first word), so two texts that
differ only past those widths are one GUID: each part must fit its width, and the GUIDs are
compared as the engine reads them.
Prints each GUID defined more than once, or with a part too wide, with its files and lines, and
exits 1 if there is one.
"""
import os
import re
import sys

DEFINITION = re.compile(r'<OBJECT\b[^>]*\bGUID="([^"]+)"')
WIDTHS = [32, 16, 16] + [8] * 8


def as_read(guid):
    """The GUID as the engine keeps it, and the parts too wide for their place."""
    parts = guid.split(":")
    if len(parts) != 11 or not all(p.strip().lstrip("+-").isdigit() for p in parts):
        return guid, []
    numbers = [int(p) for p in parts]
    wide = [i for i, (n, bits) in enumerate(zip(numbers, WIDTHS)) if not -(1 << (bits - 1)) <= n < 1 << bits]
    # Past both ranges the engine holds the first number to the signed one and cuts the others.
    if 0 in wide:
        numbers[0] = max(-(1 << 31), min(numbers[0], (1 << 31) - 1))
    key = tuple(n & ((1 << bits) - 1) for n, bits in zip(numbers, WIDTHS))
    return key, wide


def game_files(game):
    """The project, scene and template files under the game's files, in a stable order."""
    found = []
    for folder, dirs, files in os.walk(game):
        dirs.sort()
        found += [os.path.join(folder, name) for name in sorted(files)
                  if name.endswith((".kyvemap", ".kyveproject", ".kyvetemplate"))]
    return found


def main(argv):
    if len(argv) > 1:
        print("usage: check_guids.py [game folder]", file=sys.stderr)
        return 2
    source = os.path.abspath(argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo"))
    game = os.path.join(source, "Game")
    if not os.path.isdir(game) and os.path.basename(source.rstrip(os.sep)) == "Game":
        game, source = source, os.path.dirname(source)
    files = game_files(game) if os.path.isdir(game) else []
    if not any(path.endswith(".kyveproject") for path in files):
        where = "no folder %s" % source if not os.path.isdir(source) else (
            "no project file (.kyveproject) under %s" % game)
        print("check_guids.py: %s: there is no game here (%s)" % (argv[0] if argv else source, where), file=sys.stderr)
        return 2
    places = {}
    texts = {}
    failures = 0
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for guid in DEFINITION.findall(line):
                    where = "%s:%d" % (os.path.relpath(path, source), number)
                    key, wide = as_read(guid)
                    if wide:
                        failures += 1
                        print("GUID %s has parts wider than the engine reads (part %s): %s" %
                              (guid, ", ".join(str(i + 1) for i in wide), where))
                    places.setdefault(key, []).append(where)
                    texts.setdefault(key, set()).add(guid)
    clashes = {key: where for key, where in places.items() if len(where) > 1}
    for key, where in sorted(clashes.items(), key=lambda item: item[1]):
        print("GUID %s is defined %d times: %s" % (" = ".join(sorted(texts[key])), len(where), ", ".join(where)))
    if clashes or failures:
        print("check_guids.py: %d GUIDs defined more than once, %d with parts too wide" % (len(clashes), failures))
        return 1
    print("check_guids.py: %d objects, each with a GUID of its own" % len(places))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
