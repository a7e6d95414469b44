#!/usr/bin/env python3
"""The sounds and text keys a game's data and the engine's code name, found apart from the
engine: every value of a scene's or the project's property (each part of a list) that names a
sound file of the game folder, or a sound file once ".snd" is added (a text's voice-over, a name
written without its extension); each literal name prefix the code joins with ".snd", with the
game's sound scripts it begins; the samples of every sound script so named; every property value
and every key-like string literal of the code that is a key of the text sheet.

usage: named_resources.py <data folder> <source tree>
reads the code of every folder of the tree but its tests, benchmarks, fuzzers, data and build
trees; prints "sound <file name>" and "text <key>" lines, sorted."""
import os
import re
import sys
import xml.etree.ElementTree as ET

SHEET = '{urn:schemas-microsoft-com:office:spreadsheet}'
AUDIO = ('.snd', '.wav', '.ogg')
NOT_CODE = {'tests', 'bench', 'fuzz', 'demo', 'docs', 'scripts', 'cmake'}


def main():
    data, tree = sys.argv[1], sys.argv[2]
    sources = [os.path.join(tree, name) for name in sorted(os.listdir(tree))
               if os.path.isdir(os.path.join(tree, name)) and name not in NOT_CODE
               and not name.startswith(('.', 'build'))]
    game = os.path.join(data, 'Game')
    files = {}
    scenes = []
    for folder, _, names in os.walk(game):
        for name in names:
            files[name.lower()] = os.path.join(folder, name)
            if name.endswith(('.kyvemap', '.kyveproject')):
                scenes.append(os.path.join(folder, name))
    keys = set()
    for data_cell in ET.parse(os.path.join(game, 'text.xml')).getroot().iter(SHEET + 'Row'):
        cell = data_cell.find(SHEET + 'Cell/' + SHEET + 'Data')
        if cell is not None and cell.text:
            keys.add(cell.text)

    sounds, texts = set(), set()
    for scene in scenes:
        for prop in ET.parse(scene).getroot().iter('PROPERTY'):
            for value in (prop.text or '').split('|'):
                lowered = value.lower()
                if lowered.endswith(AUDIO) and lowered in files:
                    sounds.add(os.path.basename(files[lowered]))
                elif value and lowered + '.snd' in files:
                    sounds.add(os.path.basename(files[lowered + '.snd']))
                if value in keys:
                    texts.add(value)

    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    built = re.compile(r'"([A-Za-z0-9_]+)"\s*\+[^;]*?"\.snd"')
    key_like = re.compile(r'[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+')
    for source in sources:
        for folder, _, names in os.walk(source):
            for name in names:
                if not name.endswith(('.cpp', '.h')):
                    continue
                with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as code:
                    text = code.read()
                for prefix in built.findall(text):
                    for lowered, path in files.items():
                        if lowered.startswith(prefix.lower()) and lowered.endswith('.snd'):
                            sounds.add(os.path.basename(path))
                for value in literal.findall(text):
                    if value in keys and key_like.fullmatch(value):
                        texts.add(value)

    for script in [name for name in sounds if name.lower().endswith('.snd')]:
        for element in ET.parse(files[script.lower()]).getroot().iter():
            sample = element.get('FileName')
            if sample and sample.lower() in files:
                sounds.add(os.path.basename(files[sample.lower()]))

    for name in sorted(sounds):
        print('sound', name)
    for key in sorted(texts):
        print('text', key)


if __name__ == '__main__':
    main()
