#!/usr/bin/env python3
"""Fails when a library's sources include a header of a library listed after it in
VELTO_LAYERS (CMakeLists.txt), or when two headers outside tests and benchmarks share a
file name. Run by the test suite; prints each breach as 'file:line: ...'."""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
cmake = open(os.path.join(root, 'CMakeLists.txt')).read()
layers = re.search(r'set\(VELTO_LAYERS\s+([^)]*)\)', cmake).group(1).split()
order = {layer: i for i, layer in enumerate(layers)}
# Longest folder first, so that audio/sound/x.h is audio/sound's, not audio's.
by_length = sorted(layers, key=len, reverse=True)
outside = ('tests/', 'bench/', 'fuzz/', 'demo/', 'build/', 'scripts/', 'docs/', 'cmake/')


def layer_of(path):
    for layer in by_length:
        if path.startswith(layer + '/'):
            return layer
    return None


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
breaches = []
headers = {}
for folder, dirs, files in os.walk(root):
    rel_folder = os.path.relpath(folder, root)
    dirs[:] = [d for d in dirs if not d.startswith('.') and not (rel_folder == '.' and d + '/' in outside)]
    for name in files:
        if not name.endswith(('.h', '.cpp', '.c')):
            continue
        path = os.path.normpath(os.path.join(rel_folder, name))
        own = layer_of(path)
        if own is None:
            continue
        if name.endswith('.h'):
            headers.setdefault(name, []).append(path)
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = include.match(line)
                if not match:
                    continue
                target = match.group(1)
                reached = layer_of(target) if os.path.exists(os.path.join(root, target)) else None
                if reached is not None and order[reached] > order[own]:
                    breaches.append(f'{path}:{number}: {own} includes {target} of {reached}, a higher layer')
for name, paths in sorted(headers.items()):
    if len(paths) > 1:
        breaches.append(f'{name}: one file name for {len(paths)} headers: {", ".join(sorted(paths))}')
# docs/layers.md's table names the layers in the same order, and every library folder at
# the top level is a layer.
def top(folder):
    return folder.split('/')[0]
listed = []
for layer in layers:
    if top(layer) not in listed:
        listed.append(top(layer))
documented = []
for line in open(os.path.join(root, 'docs', 'layers.md'), encoding='utf-8'):
    cell = re.match(r'^\| `([A-Za-z]+)/', line)
    if cell and top(cell.group(1)) not in documented:
        documented.append(top(cell.group(1)))
    if line.startswith('## '):
        if documented:
            break
if documented != listed:
    breaches.append(f'docs/layers.md lists {" ".join(documented)}; VELTO_LAYERS lists {" ".join(listed)}')
for entry in sorted(os.listdir(root)):
    made = os.path.join(root, entry, 'CMakeLists.txt')
    if os.path.isfile(made) and 'velto_library(' in open(made).read() and entry not in listed:
        breaches.append(f'{entry}/ holds a library but is no layer of VELTO_LAYERS')
for breach in breaches:
    print(breach)
sys.exit(1 if breaches else 0)
