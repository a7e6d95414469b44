#!/usr/bin/env python3
"""Writes the starting point as a new game: new_game.py <folder> <game name> <company name> <GUID word>

Copies this folder (its data, scripts and replays; not the fonts' faces, which copy_fonts.sh
copies) into <folder>, which must not exist, and makes the copy a game of its own:
- "Game name" and "Company name" in the project file: the player's profiles and saves live in
  <data folder>/<company name>/<game name>/, so another game's saves are never read as its own;
- the first word of every GUID becomes <GUID word> (a number below 4294967296): a saved game
  keeps each object's state under its GUID, so two games whose GUIDs differ never mistake one
  another's objects, even in one save folder;
- the title the main menu shows, and "AppID" in game.json.
Names are written into the files as XML text; a name that cannot be a folder name ("/", a
leading ".", control characters) is refused, as is the starting point's own GUID word.
"""
import json
import os
import re
import shutil
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
STARTER_WORD = "1618033988"
STARTER_NAME = "Velto Starter"
STARTER_COMPANY = "Velto"
STARTER_TITLE = "The Locked Room"
TEXT_SUFFIXES = (".kyvemap", ".kyveproject", ".kyvetemplate")


def refuse(message):
    print("new_game.py: " + message, file=sys.stderr)
    sys.exit(2)


def check_name(kind, name):
    if not name.strip():
        refuse("the %s is empty" % kind)
    if "/" in name or "\\" in name or name.startswith(".") or any(ord(c) < 32 for c in name):
        refuse("the %s %r cannot name a folder" % (kind, name))


def replace_once(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        refuse("%s no longer holds %r" % (path, old))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def main(argv):
    if len(argv) != 4:
        print(__doc__.split("\n")[0], file=sys.stderr)
        return 2
    folder, name, company, word = argv
    check_name("game name", name)
    check_name("company name", company)
    if not re.fullmatch(r"[0-9]+", word) or int(word) >= 1 << 32:
        refuse("the GUID word %r is no number below 4294967296" % word)
    word = str(int(word))
    if word == STARTER_WORD:
        refuse("%s is the starting point's own GUID word; choose one of your own" % word)
    if os.path.exists(folder):
        refuse("%s exists already" % folder)

    shutil.copytree(HERE, folder, ignore=shutil.ignore_patterns("fonts", "__pycache__", "new_game.py"))
    game = os.path.join(folder, "Game")
    for parent, _, files in os.walk(game):
        for file in files:
            if not file.endswith(TEXT_SUFFIXES):
                continue
            path = os.path.join(parent, file)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            # Only whole first words: a GUID is eleven numbers joined by ':'.
            text = re.sub(r'(?<![0-9:])%s(?=(?::[0-9]+){10}(?![0-9:]))' % STARTER_WORD, word, text)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    project = os.path.join(game, "project_test.kyveproject")
    replace_once(project, '"Game name">%s<' % STARTER_NAME, '"Game name">%s<' % escape(name))
    replace_once(project, '"Company name">%s<' % STARTER_COMPANY, '"Company name">%s<' % escape(company))
    replace_once(os.path.join(game, "text.xml"), ">%s<" % STARTER_TITLE, ">%s<" % escape(name))
    settings = os.path.join(folder, "game.json")
    with open(settings, encoding="utf-8") as f:
        data = json.load(f)
    data["AppID"] = re.sub(r"[^a-z0-9]+", "-", (company + " " + name).lower()).strip("-")
    with open(settings, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
    print("%s: %s by %s, GUIDs from %s; run %s/copy_fonts.sh, then play it" % (folder, name, company, word, folder))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
