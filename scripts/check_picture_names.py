#!/usr/bin/env python3
"""No two pictures of the demo share a file name: check_picture_names.py [source folder]

Scenes name their pictures by file name alone and the game finds them in any folder under
demo/Game/pictures, so a second picture of the same name in another folder takes the place of
the first in every scene that uses either. Prints each name found more than once with its
folders, and exits 1 if there is one.
"""
import os
import sys


def main(argv):
    source = os.path.abspath(argv[0] if argv else os.path.join(os.path.dirname(__file__), ".."))
    pictures = os.path.join(source, "demo", "Game", "pictures")
    places = {}
    for folder, _, files in os.walk(pictures):
        for name in files:
            places.setdefault(name.lower(), []).append(os.path.relpath(folder, source))
    clashes = {name: folders for name, folders in places.items() if len(folders) > 1}
    for name, folders in sorted(clashes.items()):
        print("%s is in %s" % (name, ", ".join(sorted(folders))))
    if clashes:
        print("check_picture_names.py: %d names in more than one folder" % len(clashes))
        return 1
    print("check_picture_names.py: %d pictures, each with a name of its own" % len(places))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
