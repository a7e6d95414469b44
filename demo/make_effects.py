#!/usr/bin/env python3
"""Compiled particle effects (".veltoeffect") and effect documents (".kyve_effect") written
with struct and ElementTree, apart from the engine's reader: little-endian words, one-byte flags, strings as a 32-bit length and the bytes.

Run as a program, it writes the demo's effects into Game/Effects beside it (committed).
Imported, it is the writer of the test fixtures (tests/data/effects/make_fixtures.py).
"""
import math
import os
import struct
import sys

CURRENT = 2


def u32(value):
    return struct.pack('<I', value & 0xFFFFFFFF)


def i32(value):
    return struct.pack('<i', value)


def f32(value):
    return struct.pack('<f', value)


def flag(value):
    return struct.pack('<?', bool(value))


def text(value):
    data = value.encode('utf-8') if isinstance(value, str) else value
    return u32(len(data)) + data


def spline(points, samples=32, name=''):
    """A curve of kind 1 (a Catmull-Rom spline through the points), with its kind and length."""
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    body = text(name) + i32(samples) + f32(min(xs)) + f32(max(xs)) + f32(min(ys)) + f32(max(ys))
    body += i32(len(points)) + b''.join(f32(x) + f32(y) for x, y in points)
    return i32(1) + i32(len(body)) + body


def other_curve(kind, payload):
    """A curve of a kind the engine does not know: only its length tells where it ends."""
    return i32(kind) + i32(len(payload)) + payload


def random_param(value, low=None, high=None, use_random=False, proportional=False):
    return {'value': value, 'min': value if low is None else low, 'max': value if high is None else high,
            'use_random': use_random, 'proportional': proportional}


def curve_param(value, low=None, high=None, use_curve=False, use_random=False, proportional=False, curves=None):
    """value, low and high are tuples of the group's components; curves holds one encoded
    curve or None per component (a None leaves its mask bit clear)."""
    return {'value': tuple(value), 'min': tuple(value if low is None else low),
            'max': tuple(value if high is None else high), 'use_curve': use_curve, 'use_random': use_random,
            'proportional': proportional, 'curves': list(curves or [None] * len(value))}


def emitter(**fields):
    """One emitter record with the engine's defaults, overridden by the fields given."""
    record = {
        'world_space': False, 'emit_on_edge': True, 'per_axis': True, 'explode_on_start': False,
        'max_particles': 100, 'alpha_blend_mode': 1, 'direction_type': 0, 'shape': 0,
        'rotation': 0.0, 'frequency': 10.0, 'start_offset': 0.0, 'duration': 1.0,
        'position': (0.0, 0.0), 'field_size': (20.0, 20.0), 'texture': '',
        'speed': random_param(1.0), 'direction': random_param(0.0), 'life': random_param(1.0),
        'size': curve_param((10.0, 10.0)), 'gravity': curve_param((0.0, 0.0)),
        'damping': curve_param((0.0, 0.0)), 'rotation_speed': curve_param((0.0,)),
        'color': curve_param((1.0, 1.0, 1.0, 1.0)),
    }
    for key, value in fields.items():
        if key not in record:
            raise KeyError(key)
        record[key] = value
    return record


def random_block(param):
    return f32(param['value']) + f32(param['min']) + f32(param['max']) + flag(param['use_random']) + \
        flag(param['proportional'])


def curve_block(param, older, mask=None):
    """The values, the three flags, in the older form a spare byte, the mask and the curves.
    A mask given by hand is written as it stands, with the curves that are present."""
    out = b''.join(f32(v) for v in param['value'] + param['min'] + param['max'])
    out += flag(param['use_curve']) + flag(param['use_random']) + flag(param['proportional'])
    if older:
        out += b'\0'
    curves = param['curves']
    if mask is None:
        mask = sum(1 << k for k, curve in enumerate(curves) if curve is not None)
    out += i32(mask)
    return out + b''.join(curve for curve in curves if curve is not None)


def particle_blocks(record, older):
    return b''.join(curve_block(record[name], older)
                    for name in ('size', 'gravity', 'damping', 'rotation_speed', 'color'))


def current_record(record):
    out = flag(record['world_space']) + flag(record['emit_on_edge']) + flag(record['per_axis'])
    out += flag(record['explode_on_start'])
    out += i32(record['max_particles']) + u32(record['alpha_blend_mode']) + u32(record['direction_type'])
    out += u32(record['shape'])
    out += f32(record['rotation']) + f32(record['frequency']) + f32(record['start_offset'])
    out += f32(record['duration'])
    out += b''.join(f32(v) for v in record['position'] + record['field_size'])
    out += text(record['texture'])
    out += random_block(record['speed']) + random_block(record['direction']) + random_block(record['life'])
    return out + particle_blocks(record, False)


def older_record(record):
    """The older form: the texture, a block of 108 bytes, the blocks with a spare byte.
    It has no place for Explode On Start."""
    block = bytearray(108)

    def put_random(offset, param):
        struct.pack_into('<fff??', block, offset, param['value'], param['min'], param['max'],
                         param['use_random'], param['proportional'])

    put_random(0, record['speed'])
    put_random(16, record['direction'])
    struct.pack_into('<fff?', block, 32, *record['position'], record['rotation'], record['world_space'])
    struct.pack_into('<IIIi', block, 48, record['alpha_blend_mode'], record['direction_type'], record['shape'],
                     record['max_particles'])
    struct.pack_into('<fff?', block, 64, record['frequency'], record['start_offset'], record['duration'],
                     record['emit_on_edge'])
    struct.pack_into('<ff', block, 80, *record['field_size'])
    put_random(88, record['life'])
    struct.pack_into('<?', block, 104, record['per_axis'])
    return text(record['texture']) + bytes(block) + particle_blocks(record, True)


def record_bytes(record, version):
    return current_record(record) if version >= 2 else older_record(record)


def header(version, start_offset=0.0, genmap_size=(0.0, 0.0), genmap_name='', word=None):
    """The opening word carries the version; the oldest streams open with the start offset."""
    if word is None:
        if version == 0:
            return f32(start_offset)
        word = 0xFFFF3700 | version
    out = u32(word)
    if version >= 1:
        out += f32(start_offset) + f32(genmap_size[0]) + f32(genmap_size[1]) + text(genmap_name)
    return out


def effect(emitters, version=CURRENT, count=None, **header_fields):
    out = header(version, **header_fields)
    out += u32(len(emitters) if count is None else count)
    return out + b''.join(record_bytes(record, version) for record in emitters)


def fade(start=1.0, end=0.0):
    return spline([(0.0, start), (1.0, end)])


# Effect documents (".kyve_effect"): a 32-bit XML length (0: the XML runs to the end), the
# hierarchy in its XML object form, written with ElementTree, then per emitter a 0 and per
# particle-parameter set the groups that use curves: name, curve count, and per curve a
# presence word and the curve.
CURVE_GROUPS = (('Color', 'color'), ('Size', 'size'), ('Rotation Speed', 'rotation_speed'),
                ('Gravity', 'gravity'), ('Dump Force', 'damping'))


def number(value):
    return '%g' % value


def vector(values):
    return ':'.join(number(v) for v in values)


def guid(serial):
    """A stored identifier: Data1 (signed), Data2, Data3 and the eight bytes, colon-separated."""
    return '%d:4660:22136:1:2:3:4:5:6:7:%d' % (0x13572468 + serial, serial & 0xFF)


def _object(parent, name, class_name, serial, properties, hidden=False):
    import xml.etree.ElementTree as ET
    node = ET.SubElement(parent, 'OBJECT', NAME=name, CLASSNAME=class_name)
    if hidden:
        node.set('HIDDEN', '1')
    node.set('GUID', guid(serial))
    schema = ET.SubElement(node, 'SCHEMA')
    for key, value in properties:
        ET.SubElement(schema, 'PROPERTY', NAME=key).text = value
    return node


def _random_properties(group, param):
    return [(group + '.Value', number(param['value'])), (group + '.Min', number(param['min'])),
            (group + '.Max', number(param['max'])), (group + '.Use Random', '1' if param['use_random'] else '0'),
            (group + '.Proportional Random', '1' if param['proportional'] else '0')]


def _curve_properties(group, param):
    text = number if len(param['value']) == 1 else vector
    first = param['value'][0] if len(param['value']) == 1 else param['value']
    low = param['min'][0] if len(param['min']) == 1 else param['min']
    high = param['max'][0] if len(param['max']) == 1 else param['max']
    return [(group + '.Value', text(first)), (group + '.Min', text(low)), (group + '.Max', text(high)),
            (group + '.Use Curve', '1' if param['use_curve'] else '0'),
            (group + '.Use Random', '1' if param['use_random'] else '0'),
            (group + '.Proportional Random', '1' if param['proportional'] else '0')]


def emitter_properties(record):
    out = [('Position', vector(record['position'])), ('Rotation', number(record['rotation'])),
           ('Max Particles', str(record['max_particles'])), ('Start Offset', number(record['start_offset'])),
           ('Particle Frequency', number(record['frequency'])), ('Texture', record['texture']),
           ('Duration', number(record['duration'])), ('World Space', '1' if record['world_space'] else '0'),
           ('Initial Direction Type', str(record['direction_type']))]
    out += _random_properties('Initial Speed', record['speed'])
    out += _random_properties('Initial Direction', record['direction'])
    out += [('Shape', str(record['shape'])), ('Field Size', vector(record['field_size'])),
            ('Emit On Edge', '1' if record['emit_on_edge'] else '0'),
            ('Explode On Start', '1' if record['explode_on_start'] else '0'),
            ('Alpha Blend Mode', str(record['alpha_blend_mode']))]
    return [(key, value) for key, value in out if value != '']


def particle_properties(record):
    out = []
    for group, key in CURVE_GROUPS:
        out += _curve_properties(group, record[key])
    out.append(('Dump Force.Per Axis', '1' if record['per_axis'] else '0'))
    out += _random_properties('Life Time', record['life'])
    return out


def document_xml(name, emitters, start_offset=0.0, genmap_size=(0.0, 0.0), genmap_name=''):
    """emitters: (name, record) pairs."""
    import xml.etree.ElementTree as ET
    top = ET.Element('HIERARCHY')
    header = [('Offset Start Time', number(start_offset)), ('Particles GenMap', genmap_name),
              ('Particles GenMap size', vector(genmap_size))]
    system = _object(top, name, 'CParticleSystem', 1, [(k, v) for k, v in header if v != ''])
    for index, (emitter_name, record) in enumerate(emitters):
        node = _object(system, emitter_name, 'CEmitter2D', 10 + 2 * index, emitter_properties(record))
        _object(node, emitter_name, 'CParticle2D', 11 + 2 * index, particle_properties(record), hidden=True)
    return ET.tostring(top, encoding='utf-8')


def curve_entries(record):
    """The curve block of one particle-parameter set."""
    used = [(group, record[key]) for group, key in CURVE_GROUPS if record[key]['use_curve']]
    out = u32(len(used))
    for group, param in used:
        out += text(group) + u32(len(param['curves']))
        out += b''.join(u32(0) if curve is None else u32(1) + curve for curve in param['curves'])
    return out


def document(name, emitters, length_word=None, **header_fields):
    xml = document_xml(name, emitters, **header_fields)
    block = b''.join(u32(0) + curve_entries(record) for _, record in emitters)
    return u32(len(xml) if length_word is None else length_word) + xml + block


# The demo's effects. Angles are radians; the screen's y runs down, so pi points up.
def charcoal_dust():
    return effect([emitter(
        texture='charcoal_dust.png', shape=2, emit_on_edge=False, field_size=(16.0, 16.0),
        frequency=24.0, duration=0.0, max_particles=40, direction_type=0,
        speed=random_param(20.0, 10.0, 30.0, use_random=True),
        life=random_param(0.8, 0.6, 1.0, use_random=True),
        size=curve_param((8.0, 8.0), (6.0, 6.0), (10.0, 10.0), use_random=True, proportional=True),
        gravity=curve_param((0.0, 60.0)),
        damping=curve_param((10.0, 10.0)),
        rotation_speed=curve_param((0.0,), (-2.0,), (2.0,), use_random=True),
        color=curve_param((0.3, 0.3, 0.3, 0.8), use_curve=True, curves=[None, None, None, fade()]))])


def fire():
    flames = emitter(
        texture='lamp_glow.png', shape=3, emit_on_edge=False, field_size=(24.0, 8.0),
        frequency=40.0, duration=0.0, max_particles=60, direction_type=2,
        direction=random_param(math.pi, math.pi - 0.25, math.pi + 0.25, use_random=True),
        speed=random_param(50.0, 40.0, 60.0, use_random=True),
        life=random_param(0.7, 0.5, 0.9, use_random=True),
        size=curve_param((14.0, 14.0), use_curve=True, curves=[fade(1.0, 0.3), fade(1.0, 0.3)]),
        color=curve_param((1.0, 0.7, 0.2, 1.0), use_curve=True,
                          curves=[None, fade(1.0, 0.4), fade(1.0, 0.0), fade()]))
    smoke = emitter(
        texture='charcoal_dust.png', shape=1, field_size=(12.0, 0.0),
        frequency=8.0, start_offset=0.3, duration=0.0, max_particles=20, direction_type=2,
        direction=random_param(math.pi, math.pi - 0.3, math.pi + 0.3, use_random=True),
        speed=random_param(20.0, 15.0, 25.0, use_random=True),
        life=random_param(1.5),
        size=curve_param((10.0, 10.0), use_curve=True, curves=[fade(1.0, 2.5), fade(1.0, 2.5)]),
        damping=curve_param((4.0, 4.0)),
        color=curve_param((0.4, 0.4, 0.4, 0.5), use_curve=True, curves=[None, None, None, fade()]))
    return effect([flames, smoke], start_offset=0.5)


def fireflies():
    """A document, played through the document fallback: two swarms whose glow fades out."""
    glow = [fade(0.0, 1.0), fade(0.0, 1.0), fade(0.0, 1.0), spline([(0.0, 0.0), (0.3, 1.0), (1.0, 0.0)])]
    swarm = emitter(
        texture='lamp_glow.png', shape=4, emit_on_edge=False, field_size=(120.0, 60.0),
        frequency=6.0, duration=0.0, max_particles=16, direction_type=2,
        direction=random_param(0.0, -math.pi, math.pi, use_random=True),
        speed=random_param(8.0, 4.0, 12.0, use_random=True),
        life=random_param(2.5, 2.0, 3.0, use_random=True),
        size=curve_param((10.0, 10.0), (6.0, 6.0), (12.0, 12.0), use_random=True, proportional=True),
        color=curve_param((0.9, 1.0, 0.4, 1.0), use_curve=True, curves=glow))
    drifters = emitter(
        texture='lamp_glow.png', shape=2, emit_on_edge=False, field_size=(40.0, 40.0), position=(30.0, -20.0),
        frequency=3.0, start_offset=0.5, duration=0.0, max_particles=8, direction_type=2,
        direction=random_param(math.pi, math.pi - 0.5, math.pi + 0.5, use_random=True),
        speed=random_param(5.0), life=random_param(3.0),
        size=curve_param((8.0, 8.0)),
        color=curve_param((1.0, 0.9, 0.5, 1.0), use_curve=True, curves=[None, None, None, fade(1.0, 0.0)]))
    return document('fireflies', [('swarm', swarm), ('drifters', drifters)], start_offset=0.25)


def laser_spark():
    """A short burst where a laser ends; it has played out after a second."""
    return effect([emitter(
        texture='lamp_glow.png', shape=2, emit_on_edge=False, field_size=(8.0, 8.0),
        frequency=30.0, duration=0.5, max_particles=20, direction_type=2,
        direction=random_param(0.0, -math.pi, math.pi, use_random=True),
        speed=random_param(30.0, 20.0, 40.0, use_random=True),
        life=random_param(0.4, 0.3, 0.5, use_random=True),
        size=curve_param((10.0, 10.0), use_curve=True, curves=[fade(1.0, 0.3), fade(1.0, 0.3)]),
        color=curve_param((1.0, 0.5, 0.5, 1.0), use_curve=True, curves=[None, None, None, fade()]))])


def evidence_glow():
    """A soft golden glow swelling round a piece set on the notice board; gone within a second."""
    return effect([emitter(
        texture='lamp_glow.png', shape=2, emit_on_edge=False, field_size=(40.0, 24.0),
        frequency=20.0, duration=0.4, max_particles=10, direction_type=2,
        direction=random_param(0.0, -math.pi, math.pi, use_random=True),
        speed=random_param(6.0, 3.0, 9.0, use_random=True),
        life=random_param(0.5, 0.4, 0.6, use_random=True),
        size=curve_param((24.0, 24.0), use_curve=True, curves=[fade(0.6, 1.4), fade(0.6, 1.4)]),
        color=curve_param((1.0, 0.85, 0.4, 0.8), use_curve=True, curves=[None, None, None, fade()]))])


def sokoban_spark():
    """The spark a sokoban trap's attack flies with: a trail of orange sparks for as long as it
    flies, dying out within half a second of its landing."""
    return effect([emitter(
        texture='sokoban_spark.png', shape=2, emit_on_edge=False, field_size=(6.0, 6.0),
        frequency=40.0, duration=4.0, max_particles=40, direction_type=2,
        direction=random_param(0.0, -math.pi, math.pi, use_random=True),
        speed=random_param(20.0, 10.0, 30.0, use_random=True),
        life=random_param(0.3, 0.2, 0.4, use_random=True),
        size=curve_param((18.0, 18.0), use_curve=True, curves=[fade(1.0, 0.3), fade(1.0, 0.3)]),
        color=curve_param((1.0, 0.7, 0.2, 1.0), use_curve=True, curves=[None, None, None, fade()]))])


def deduction_sparks():
    """Ice-blue sparks along the inventory bar's top edge while a new deduction waits, for as
    long as it emits: born in a strip of 1000 x 2 round the effect, 8 units wide, they drift at
    most 2 units in their life of at most a second, so none leaves the 20 units of edge."""
    return effect([emitter(
        texture='deduction_spark.png', shape=4, emit_on_edge=False, field_size=(1000.0, 2.0),
        frequency=30.0, duration=0.0, max_particles=40, direction_type=2,
        direction=random_param(0.0, -math.pi, math.pi, use_random=True),
        speed=random_param(1.5, 1.0, 2.0, use_random=True),
        life=random_param(0.8, 0.6, 1.0, use_random=True),
        size=curve_param((8.0, 8.0), use_curve=True, curves=[fade(1.0, 0.5), fade(1.0, 0.5)]))])


DEMO_EFFECTS = {'charcoal_dust.veltoeffect': charcoal_dust, 'fire.veltoeffect': fire,
                'fireflies.kyve_effect': fireflies, 'laser_spark.veltoeffect': laser_spark,
                'evidence_glow.veltoeffect': evidence_glow, 'sokoban_spark.veltoeffect': sokoban_spark,
                'deduction_sparks.veltoeffect': deduction_sparks}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'Game', 'Effects')
    os.makedirs(folder, exist_ok=True)
    for name, make in DEMO_EFFECTS.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(make())


if __name__ == '__main__':
    sys.exit(main())
