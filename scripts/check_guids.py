#!/usr/bin/env python3
"""No two objects of the demo share a GUID: check_guids.py [source folder]

Every object of the demo's project, scenes and templates is written with GUID="..."; an object
is found by its GUID (a switcher's target, an item's reference, the saved game's entries), so a
second object with the same GUID, in the same file or another, takes the first one's place.
Prints each GUID defined more than once with its files and lines, and exits 1 if there is one.
"""
import os
import re
import sys

DEFINITION = re.compile(r'<OBJECT\b[^>]*\bGUID="([^"]+)"')


def main(argv):
    source = os.path.abspath(argv[0] if argv else os.path.join(os.path.dirname(__file__), ".."))
    game = os.path.join(source, "demo", "Game")
    places = {}
    for folder, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith((".kyvemap", ".kyveproject", ".kyvetemplate")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    for guid in DEFINITION.findall(line):
                        places.setdefault(guid, []).append("%s:%d" % (os.path.relpath(path, source), number))
    clashes = {guid: where for guid, where in places.items() if len(where) > 1}
    for guid, where in sorted(clashes.items()):
        print("GUID %s is defined %d times: %s" % (guid, len(where), ", ".join(where)))
    if clashes:
        print("check_guids.py: %d GUIDs defined more than once" % len(clashes))
        return 1
    print("check_guids.py: %d objects, each with a GUID of its own" % len(places))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
