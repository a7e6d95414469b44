#!/usr/bin/env python3
"""Writes the damaged files the regression suite replays, one folder per reader (the fuzz
harness of the same name starts from them): most are small files whose header claims far
more than they hold. Run from this folder; the outputs are committed."""
import struct
import lz4.block

def dds(width, height, flags, linear_size, mip_count, four_cc, payload):
    header = struct.pack('<4sIIIIIII', b'DDS ', 124, flags, height, width, linear_size, 0, mip_count)
    header += b'\0' * 44
    header += struct.pack('<II4sIIIII', 32, 4, four_cc, 0, 0, 0, 0, 0)
    header += struct.pack('<IIIII', 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    return header + payload

# A compressed stream whose header claims 0xFFFFFF00 bytes; its one block holds a
# string count of 0x656C6850 and a few bytes.
raw = struct.pack('<I', 0x656C6850) + b'hello, stream'
block = lz4.block.compress(raw, store_size=False)
with open('compressed_stream/claimed_total.bin', 'wb') as f:
    f.write(struct.pack('<III', 0xC0AA5E55, 0x10000, 0xFFFFFF00))
    f.write(struct.pack('<II', len(block), len(raw)) + block)

# 1x1 DXT1 with the mip-count flag and a count of 0xFFFFFFFF.
with open('dds/mip_count.dds', 'wb') as f:
    f.write(dds(1, 1, 0x1007 | 0x20000, 8, 0xFFFFFFFF, b'DXT1', b'\0' * 8))

# 16384 x 16384 DXT1 with a linear size of 8 and one block: 136 bytes.
with open('dds/huge_dxt1.dds', 'wb') as f:
    f.write(dds(16384, 16384, 0x81007, 8, 0, b'DXT1', b'\xff' * 8))

# A TGA header claiming 16384 x 16384 true-colour pixels, followed by one pixel: the
# 32-bit image loader (textures from any stb format) must not allocate the picture.
with open('image32/huge_tga.tga', 'wb') as f:
    f.write(struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, 16384, 16384, 32, 0x28) + b'\x10\x20\x30\xff')

# Curve packs: a good spline record, then one whose stored bounds are not numbers (the
# reader stops there), then one that is never reached.
def spline(name, samples, bounds, points):
    body = struct.pack('<I', len(name)) + name + struct.pack('<i4fI', samples, *bounds, len(points))
    body += b''.join(struct.pack('<2f', *p) for p in points)
    return struct.pack('<ii', 1, 8 * len(points) + 52) + body

line = [(0.0, 0.0), (1.0, 1.0)]
nan, inf = float('nan'), float('inf')
with open('curve_pack/nan_bounds.curves', 'wb') as f:
    f.write(struct.pack('<I', 3) + spline(b'ok', 4, (0, 1, 0, 1), line) +
            spline(b'nan', 4, (0, nan, 0, 1), line) + spline(b'after', 4, (0, 1, 0, 1), line))
with open('curve_pack/infinite_bounds.curves', 'wb') as f:
    f.write(struct.pack('<I', 3) + spline(b'ok', 4, (0, 1, 0, 1), line) +
            spline(b'inf', 4, (-inf, 1, 0, inf), line) + spline(b'after', 4, (0, 1, 0, 1), line))

# An object stream whose record stores a key's quaternion "Rotation" (no value bytes) in
# the other shape, a vector, claiming 0xFFFFFFFF elements, before a "Time Offset" of 2.5.
def chunk(kind, version, body):
    return struct.pack('<BBI', kind, version, len(body) + 6) + body

def text(s):
    return struct.pack('<I', len(s)) + s

fields = struct.pack('<II', 10, 0xFFFFFFFF) + struct.pack('<If', 11, 2.5)
record = chunk(4, 2, struct.pack('<HH', 2, 0) + chunk(1, 3, fields) + b'\0')
dictionary = struct.pack('<II', 1, 1000) + struct.pack('<I', 40) + text(b'CKeyQuaternion')
dictionary += struct.pack('<II', 0, 1000)
dictionary += struct.pack('<II', 2, 1000)
dictionary += struct.pack('<II', 10, 40) + text(b'Rotation') + struct.pack('<H', 17)
dictionary += struct.pack('<II', 11, 40) + text(b'Time Offset') + struct.pack('<H', 9)
dictionary += struct.pack('<II', 0, 1000)
position = 12 + len(record)
with open('object_stream/quaternion_claims_four_billion.bin', 'wb') as f:
    f.write(struct.pack('<III', 0x12345678, position, position + len(dictionary)) + record + dictionary)

# A 601 x 1 binary PPM of 16-bit samples (maxval 6161) with a few bytes: the picture library
# converts such files with its 8-bit routine and reads past its buffer.
with open('image32/sixteen_bit.ppm', 'wb') as f:
    f.write(b'P6601 01 6161 6161 ')

# A 16384 x 16384 PVRTC 4bpp texture whose header's bit count is 0, and no data: the data
# size follows the format, so the reader refuses it before any buffer is made.
import os
os.makedirs('texture_pvr', exist_ok=True)
with open('texture_pvr/zero_bit_count.pvr', 'wb') as f:
    f.write(struct.pack('<13I', 52, 16384, 16384, 0, 25, 0, 0, 0, 0, 0, 0, 0x21525650, 1))

# Puzzle scenes whose stored shuffle counts are 200000: each of the demo's boards cut out with
# its pieces under a root and a scene. Every shuffle step moves pieces and posts notifications,
# so such a board took seconds to lay out, and a count of 2e9 held it for hours.
import xml.etree.ElementTree as ET

def board_scene(demo, board_class, field, value, out):
    tree = ET.parse('../../../demo/Game/scenes/puzzles/' + demo)
    board = next(o for o in tree.iter('OBJECT') if o.get('CLASSNAME') == board_class)
    schema = board.find('SCHEMA')
    props = [p for p in schema.findall('PROPERTY') if p.get('NAME') == field]
    (props[0] if props else ET.SubElement(schema, 'PROPERTY', NAME=field)).text = value
    root = ET.Element('HIERARCHY')
    top = ET.SubElement(root, 'OBJECT', NAME='fixture', CLASSNAME='CHierarchyRoot',
                        GUID='2718281828:4590:4523:53:60:28:74:71:236:1:1')
    scene = ET.SubElement(top, 'OBJECT', NAME='Scene', CLASSNAME='CBaseScene2D',
                          GUID='2718281828:4590:4523:53:60:28:74:71:236:1:2')
    scene.append(board)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    ET.ElementTree(root).write(out, encoding='utf-8', xml_declaration=True)

board_scene('switch_triangles.kyvemap', 'CSwitchTrianglesMinigame', 'Shuffle Steps', '200000',
            'puzzle_scene/switch_triangles_shuffle_steps.kyvemap')
board_scene('swap_similar.kyvemap', 'CSwapSimilarMinigame', 'Shuffle steps', '200000',
            'puzzle_scene/swap_similar_shuffle_steps.kyvemap')
board_scene('tiles_swap.kyvemap', 'CSwapNeighboursMinigame', 'Number of shuffle steps', '200000',
            'puzzle_scene/swap_neighbours_shuffle_steps.kyvemap')
board_scene('magic_square.kyvemap', 'CMagicSquareMinigame', 'Shuffle Steps', '200000',
            'puzzle_scene/magic_square_shuffle_steps.kyvemap')

# Stored floats a conversion to int met unbounded: a switchable mosaic 1e-30 wide (its cells'
# width then divides a piece's position into far more than an int), and a button whose caption
# offset is 3e34.
def write_scene(out, objects):
    root = ET.Element('HIERARCHY')
    top = ET.SubElement(root, 'OBJECT', NAME='fixture', CLASSNAME='CHierarchyRoot',
                        GUID='2718281828:4590:4523:53:60:28:74:71:236:2:1')
    for k, (name, class_name, properties) in enumerate(objects):
        obj = ET.SubElement(top, 'OBJECT', NAME=name, CLASSNAME=class_name,
                            GUID='2718281828:4590:4523:53:60:28:74:71:236:2:%d' % (k + 2))
        schema = ET.SubElement(obj, 'SCHEMA')
        for key, value in properties:
            ET.SubElement(schema, 'PROPERTY', NAME=key).text = value
    ET.ElementTree(root).write(out, encoding='utf-8', xml_declaration=True)

write_scene('puzzle_scene/mosaic_tiny_width.kyvemap', [
    ('Mosaic', 'CSwitchableMosaicMinigame',
     [('Width', '1e-30'), ('Height', '1e-30'),
      ('Piece Textures', '|'.join('piece_%d.png' % k for k in range(9)))])])
write_scene('puzzle_scene/button_caption_offset.kyvemap', [
    ('Button', 'CButton', [('Width', '100'), ('Height', '40'), ('Caption', 'Play'), ('Caption offset', '3e34:-3e34')])])

# A swap-similar board whose "Selected FX" template is the board itself: each tile's copy of it
# held the copies before it, and each copied board, entering, copied the template again.
tree = ET.parse('../../../demo/Game/scenes/puzzles/swap_similar.kyvemap')
board = next(o for o in tree.iter('OBJECT') if o.get('CLASSNAME') == 'CSwapSimilarMinigame')
board_scene('swap_similar.kyvemap', 'CSwapSimilarMinigame', 'Selected FX', board.get('GUID'),
            'puzzle_scene/swap_similar_template_is_board.kyvemap')

# The match-many board with its tiles moved into the red gem's template: each tile of a red gem
# copied the template holding it, so that each copy held the copies before it, doubling.
tree = ET.parse('../../../demo/Game/scenes/puzzles/match_many_board.kyvemap')
board = next(o for o in tree.iter('OBJECT') if o.get('CLASSNAME') == 'CMatchManyMinigame')
tiles = next(o for o in board.findall('OBJECT') if o.get('NAME') == 'Tiles')
red = next(o for o in tree.iter('OBJECT') if o.get('NAME') == 'Red')
board.remove(tiles)
red.append(tiles)
tree.write('puzzle_scene/match_many_template_holds_own_tiles.kyvemap', encoding='utf-8', xml_declaration=True)

# The lamp grid with its lantern compartment set to the minigame itself, as a damaged scene
# had it (its board nested inside a slot of its own compartment): the minigame then counts
# itself among the compartment's widgets, and that list kept it and its board alive after the
# scene was gone. The board goes with the lantern template it clones.
tree = ET.parse('../../../demo/Game/scenes/puzzles/lamp_grid.kyvemap')
objects = {o.get('CLASSNAME'): o for o in tree.iter('OBJECT')}
lamps = objects['CLampsMinigame']
for prop in lamps.find('SCHEMA').findall('PROPERTY'):
    if prop.get('NAME') == 'Lantern Compartment':
        prop.text = lamps.get('GUID')
root = ET.Element('HIERARCHY')
top = ET.SubElement(root, 'OBJECT', NAME='fixture', CLASSNAME='CHierarchyRoot',
                    GUID='2718281828:4590:4523:53:60:28:74:71:236:3:1')
scene = ET.SubElement(top, 'OBJECT', NAME='Scene', CLASSNAME='CBaseScene2D',
                      GUID='2718281828:4590:4523:53:60:28:74:71:236:3:2')
scene.append(objects['CLampsLantern'])
scene.append(lamps)
ET.ElementTree(root).write('puzzle_scene/lamps_compartment_holds_board.kyvemap', encoding='utf-8',
                           xml_declaration=True)
