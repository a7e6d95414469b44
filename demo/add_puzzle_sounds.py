#!/usr/bin/env python3
"""Gives the puzzles' moves their sounds: for every scene under Game/scenes/puzzles, each object
whose class (or a base of it) has a sound field, as the class reference docs/classes.md lists
them, gets the demo's sound for that field where the scene leaves it out or empty. Fields a
scene names already keep their sound, so running it again changes nothing.

Run from anywhere: python3 demo/add_puzzle_sounds.py
"""
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CLASSES = os.path.join(HERE, '..', 'docs', 'classes.md')
SCENES = os.path.join(HERE, 'Game', 'scenes', 'puzzles')
SOUNDS = os.path.join(HERE, 'Game', 'Sounds')

# A sound by what the field is heard for (its name, lower case); the first rule that matches
# wins. None leaves the field as it is: the hidden-object games' finds have the game's own
# sound, and a play-sound action plays only what its maker names.
RULES = [
    (r'^ho finding sound$', None),
    (r'^sound$', None),
    (r'^widget (over|click) sound$', None),
    (r'wrong|bad move|error', 'Pairs_Wrong.snd'),
    (r'proper select|good sound|lock opened', 'Pairs_Match.snd'),
    (r'deselect|disappear', 'Pairs_Back.snd'),
    (r'destroy', 'MM_Pop.snd'),
    (r'key collected|key spawn', 'Maze_Key.snd'),
    (r'arrow', 'Meter_Click.snd'),
    (r'^hit sound$', 'Labyrinth_Knock.snd'),
    (r'ship start', 'Harbor_Horn.snd'),
    (r'ship dock', 'Harbor_Splash.snd'),
    (r'picklock|into good lock', 'Picklock_Click.snd'),
    (r'reset', 'Safe_Spin.snd'),
    (r'step sound', 'Safe_Notch.snd'),
    (r'switch view', 'Page_Flip.snd'),
    (r'scroll', 'Page_Flip.snd'),
    (r'telescope move|claw move', 'Claw_Whirr.snd'),
    (r'rotat|rotate', 'Lantern_Turn.snd'),
    (r'^switch sound$', 'Lantern_Turn.snd'),
    (r'symbol change|switch elements|letter click', 'Switch.snd'),
    (r'swap|block move|^move sound$|start move', 'Token_Move.snd'),
    (r'drop|end move|inserted|insert sound|remove sound', 'Money_Thud.snd'),
    (r'select|pick|grab|appear', 'Pairs_Turn.snd'),
]


def sound_fields():
    """Class name -> [base name, [field]] from the class reference (a field of a group as
    "Group.Field", as the scenes write it)."""
    classes, current = {}, None
    for line in open(CLASSES, encoding='utf-8'):
        heading = re.match(r'^## (C\w+)', line)
        if heading:
            current = heading.group(1)
            classes[current] = [None, []]
            continue
        if current is None:
            continue
        base = re.match(r'^Base: \[`(\w+)`\]', line)
        if base:
            classes[current][0] = base.group(1)
        # field | type | default | takes | meaning; a '|' within a cell is escaped.
        row = re.match(r'^\| `([^`]+)`', line)
        cells = re.split(r'(?<!\\)\|', line)[1:-1]
        if row and len(cells) >= 4 and ('a sound' in cells[3] or '*.snd' in cells[3]):
            classes[current][1].append(row.group(1))
    return classes


def fields_of(classes, name):
    found = []
    while name in classes:
        found = classes[name][1] + found
        name = classes[name][0]
    return found


def sound_for(field):
    for pattern, sound in RULES:
        if re.search(pattern, field.lower()):
            return sound
    return None


def property_re(name):
    return re.compile(r'<PROPERTY NAME="%s">([^<]*)</PROPERTY>' % re.escape(name))


def fill(text, classes):
    """The scene's text with its empty sound fields filled, and the fields set."""
    done = []
    at = 0
    while True:
        match = re.compile(r'([ \t]*)<OBJECT [^>]*CLASSNAME="(\w+)"[^>]*?(/?)>').search(text, at)
        if not match:
            return text, done
        at = match.end()
        indent, class_name, closed = match.groups()
        wanted = []
        for name in fields_of(classes, class_name):
            sound = sound_for(name.rpartition('.')[2])
            if sound:
                wanted.append((name, sound))
        if not wanted:
            continue
        schema_open = re.compile(r'\s*<SCHEMA>').match(text, at)
        if closed or not schema_open:
            schema, end = '', at
        else:
            end = text.index('</SCHEMA>', at)
            schema = text[at:end]
        lines = []
        for name, sound in wanted:
            found = property_re(name).search(schema)
            if found and found.group(1).strip():
                continue
            if found:
                # An empty field: filled where it stands.
                start = at + found.start(1)
                text = text[:start] + sound + text[start:]
                end += len(sound)
                schema = text[at:end]
            else:
                lines.append('%s\t\t<PROPERTY NAME="%s">%s</PROPERTY>\n' % (indent, name, sound))
            done.append('%s.%s = %s' % (class_name, name, sound))
        if not lines:
            continue
        if closed:
            # <OBJECT .../> becomes an object with a schema of its own.
            head = text[match.start():match.end() - 2].rstrip() + '>\n'
            body = '%s\t<SCHEMA>\n%s%s\t</SCHEMA>\n%s</OBJECT>' % (indent, ''.join(lines), indent, indent)
            text = text[:match.start()] + head + body + text[match.end():]
        elif schema_open:
            line_start = text.rindex('\n', 0, end) + 1
            text = text[:line_start] + ''.join(lines) + text[line_start:]
        else:
            body = '\n%s\t<SCHEMA>\n%s%s\t</SCHEMA>' % (indent, ''.join(lines), indent)
            text = text[:at] + body + text[at:]


def main():
    classes = sound_fields()
    missing = set()
    for _, sound in RULES:
        if sound and not os.path.exists(os.path.join(SOUNDS, sound)):
            missing.add(sound)
    if missing:
        sys.exit('no such sound in Game/Sounds: ' + ', '.join(sorted(missing)))
    for path in sorted(glob.glob(os.path.join(SCENES, '*.kyvemap'))):
        with open(path, encoding='utf-8') as scene:
            text = scene.read()
        filled, done = fill(text, classes)
        if filled != text:
            with open(path, 'w', encoding='utf-8') as scene:
                scene.write(filled)
            print(os.path.basename(path) + ': ' + '; '.join(done))


if __name__ == '__main__':
    main()
