#!/usr/bin/env python3
"""The table of the demo's puzzles in docs/demo.md, against the Puzzles pages' data.

demo_table.py [--write] [source folder]

Reads every tile of the Extras' Puzzles pages (demo/Game/scenes/extras.kyvemap), the node it
opens (demo/Game/project_test.kyveproject), its caption (demo/Game/text.xml) and the puzzle
family whose folder under minigames/ declares the minigame class of the node's scene. Without
--write it checks that docs/demo.md lists exactly those tiles, in page order, each with a
description of what the player does, and exits 1 naming every difference. --write rewrites the
table from the data, keeping the descriptions already written; a new puzzle's is left empty
for its author to fill in (and the check fails until then).
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

HEADER = "| Page | Tile | Family | Node | What the player does |"
RULE = "|---|---|---|---|---|"
PAGE_NAME = re.compile(r"Puzzles( (\d+))?")


def properties(node):
    schema = node.find("SCHEMA")
    if schema is None:
        return {}
    return {p.get("NAME"): (p.text or "") for p in schema.findall("PROPERTY")}


def texts(path):
    # The locale workbook: rows of cells, the key first and the English text second.
    table = {}
    data = open(path, encoding="utf-8").read()
    for row in re.findall(r"<Row>(.*?)</Row>", data, re.S):
        cells = re.findall(r"<Data ss:Type=\"String\">(.*?)</Data>", row, re.S)
        if len(cells) >= 2:
            table[cells[0]] = cells[1]
    return table


def family_classes(source):
    # Each class declared in a family's headers, mapped to the family's folder name.
    classes = {}
    for header in sorted(glob.glob(os.path.join(source, "minigames", "*", "*.h"))):
        family = os.path.basename(os.path.dirname(header))
        for name in re.findall(r"^class (C\w+)\b[^;]*$", open(header, encoding="utf-8").read(), re.M):
            classes.setdefault(name, family)
    return classes


def tiles(source):
    game = os.path.join(source, "demo", "Game")
    extras = ET.parse(os.path.join(game, "scenes", "extras.kyvemap")).getroot()
    project = ET.parse(os.path.join(game, "project_test.kyveproject")).getroot()
    captions = texts(os.path.join(game, "text.xml"))
    classes = family_classes(source)
    nodes = {o.get("GUID"): o for o in project.iter("OBJECT")}
    found = []
    for page in extras.iter("OBJECT"):
        match = PAGE_NAME.fullmatch(page.get("NAME") or "")
        if not match or page.get("CLASSNAME") != "CPanel":
            continue
        number = int(match.group(2) or 1)
        children = page.findall("OBJECT")
        for tile in children:
            if tile.get("CLASSNAME") != "CMinigameSwitcher":
                continue
            fields = properties(tile)
            x, y = (int(float(v)) for v in fields.get("Transformation.Position", "0:0").split(":"))
            label = next((c for c in children if c.get("NAME") == tile.get("NAME") + " caption"), None)
            key = properties(label).get("Caption", "") if label is not None else ""
            node = nodes.get(fields.get("Target", ""))
            name = node.get("NAME") if node is not None else "(none)"
            family = "(none)"
            if node is not None:
                scene = os.path.join(game, "scenes", "puzzles", properties(node).get("Filename", ""))
                if os.path.isfile(scene):
                    objects = list(ET.parse(scene).getroot().iter("OBJECT"))
                    # A hidden-object game loads its board from the node its "Minigame
                    # hierarchy" names.
                    for o in list(objects):
                        board = nodes.get(properties(o).get("Minigame hierarchy", ""))
                        path = os.path.join(game, "scenes", "puzzles", properties(board).get("Filename", "")) \
                            if board is not None else ""
                        if os.path.isfile(path):
                            objects += list(ET.parse(path).getroot().iter("OBJECT"))
                    for o in objects:
                        if o.get("CLASSNAME") in classes:
                            family = classes[o.get("CLASSNAME")]
                            break
            found.append((number, y, x, captions.get(key, key), family, name))
    found.sort()
    return [(str(n), caption, family, name) for n, _, _, caption, family, name in found]


def read_table(path):
    rows = []
    if not os.path.isfile(path):
        return rows
    for line in open(path, encoding="utf-8"):
        if not line.startswith("| ") or line.startswith(HEADER):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 5:
            cells[3] = cells[3].strip("`")
            rows.append(cells)
    return rows


def main(argv):
    write = "--write" in argv
    args = [a for a in argv if not a.startswith("--")]
    source = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    path = os.path.join(source, "docs", "demo.md")
    data = tiles(source)
    table = read_table(path)
    if write:
        described = {row[3]: row[4] for row in table}
        text = open(path, encoding="utf-8").read() if os.path.isfile(path) else "# The demo's puzzles\n\n"
        before, _, after = text.partition(HEADER)
        tail = after.split("\n")
        while tail and (tail[0] == "" or tail[0].startswith("|")):
            tail.pop(0)
        lines = [HEADER, RULE] + [
            "| %s | %s | %s | `%s` | %s |" % (page, caption, family, node, described.get(node, ""))
            for page, caption, family, node in data]
        out = before + "\n".join(lines) + "\n" + ("\n" + "\n".join(tail) if tail else "")
        open(path, "w", encoding="utf-8").write(out)
        return 0
    problems = []
    listed = [tuple(row[:4]) for row in table]
    for row in data:
        if row not in listed:
            problems.append("not in docs/demo.md: page %s, tile \"%s\", family %s, node %s" % row)
    for row in listed:
        if row not in data:
            problems.append("docs/demo.md lists what the Puzzles pages do not hold: page %s, tile \"%s\", family %s, node %s" % row)
    if not problems and listed != data:
        problems.append("docs/demo.md lists the tiles out of order (page, then row, then column)")
    for row in table:
        if not row[4]:
            problems.append("docs/demo.md: no description for %s" % row[3])
    for row in data:
        if row[2] == "(none)":
            problems.append("page %s, tile \"%s\": no puzzle family declares the minigame of %s" % (row[0], row[1], row[3]))
    for problem in problems:
        print(problem)
    if problems:
        print("demo_table.py: %d difference(s); run scripts/demo_table.py --write and describe new rows" % len(problems))
        return 1
    print("demo_table.py: docs/demo.md lists the %d tiles of the Puzzles pages" % len(data))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
