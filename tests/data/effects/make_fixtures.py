#!/usr/bin/env python3
"""Writes the compiled-effect fixtures of the effect tests (and the fuzzer's seeds) into the
folder given, with the demo's struct writer. Every value the tests check is set here."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'demo'))
import make_effects as fx  # noqa: E402

out = sys.argv[1]


def put(name, data):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)


# Every field away from its default, and curves in four groups.
full = fx.emitter(
    world_space=True, emit_on_edge=False, per_axis=False, explode_on_start=True, max_particles=250,
    alpha_blend_mode=3, direction_type=2, shape=4, rotation=0.5, frequency=12.5, start_offset=0.25,
    duration=3.0, position=(7.0, -3.0), field_size=(40.0, 30.0), texture='fx/spark.png',
    speed=fx.random_param(5.0, 2.0, 8.0, use_random=True, proportional=True),
    direction=fx.random_param(1.5, 1.0, 2.0, use_random=True),
    life=fx.random_param(2.0, 1.5, 2.5, use_random=False, proportional=True),
    size=fx.curve_param((12.0, 14.0), (10.0, 11.0), (16.0, 17.0), use_curve=True, use_random=True,
                        curves=[fx.spline([(0, 1), (1, 0.5)]), fx.spline([(0, 1), (0.5, 2), (1, 1)])]),
    gravity=fx.curve_param((0.0, 9.5), (0.0, 9.0), (0.0, 10.0), use_curve=True,
                           curves=[None, fx.spline([(0, 0), (1, 1)])]),
    damping=fx.curve_param((1.0, 2.0), proportional=True),
    rotation_speed=fx.curve_param((0.75,), (0.5,), (1.0,), use_curve=True, curves=[fx.spline([(0, 3), (1, 3)])]),
    color=fx.curve_param((1.0, 0.5, 0.25, 1.0), (0.9, 0.4, 0.2, 0.8), (1.0, 0.6, 0.3, 1.0), use_curve=True,
                         curves=[fx.spline([(0, 1), (1, 1)]), None, None, fx.spline([(0, 1), (1, 0)])]))
plain = fx.emitter(texture='abc', max_particles=7)

put('full_v2.veltoeffect', fx.effect([full, plain], start_offset=1.25, genmap_size=(64.0, 32.0),
                                     genmap_name='maps/gen.bmp'))
put('full_v1.veltoeffect', fx.effect([full, plain], version=1, start_offset=1.25, genmap_size=(64.0, 32.0),
                                     genmap_name='maps/gen.bmp'))
put('full_v0.veltoeffect', fx.effect([full], version=0, start_offset=0.75))

# The opening word: inside 0xFFFF3700..0xFFFF37FF its low byte is the version, outside it is the
# start offset (older records follow).
for name, word, version in [('word_3700', 0xFFFF3700, 0), ('word_37ff', 0xFFFF37FF, 255),
                            ('word_3800', 0xFFFF3800, 0), ('word_36ff', 0xFFFF36FF, 0),
                            ('word_fffe37', 0xFFFE3702, 0)]:
    put(name + '.veltoeffect', fx.header(version, 0.5, (2.0, 3.0), 'g.bmp', word=word) + fx.u32(1) +
        fx.record_bytes(plain, version))

# Records alone, without curves, for the byte counts.
put('plain_v2.record', fx.record_bytes(plain, 2))
put('plain_older.record', fx.record_bytes(plain, 1))

# A Size mask of 2: one curve, for y.
put('size_mask2.record', fx.record_bytes(fx.emitter(
    size=fx.curve_param((3.0, 4.0), use_curve=True, curves=[None, fx.spline([(0, 2), (1, 2)])]),
    gravity=fx.curve_param((5.0, 6.0))), 2))
# A curve of an unknown kind in the Size slot x, skipped by its length.
put('unknown_kind.record', fx.record_bytes(fx.emitter(
    size=fx.curve_param((3.0, 4.0), use_curve=True, curves=[fx.other_curve(7, b'\xAB' * 12), None]),
    gravity=fx.curve_param((5.0, 6.0))), 2))

# Damaged streams.
put('count_max.veltoeffect', fx.effect([plain], count=0xFFFFFFFF))
put('count_over_cap.veltoeffect', fx.effect([plain] * 4097))
put('count_at_cap.veltoeffect', fx.effect([plain] * 4096))
put('count_short.veltoeffect', fx.effect([plain, plain], count=3))
negative = fx.emitter(size=fx.curve_param((1.0, 1.0), use_curve=True,
                                          curves=[fx.i32(1) + fx.i32(-1) + b'\0' * 40, None]))
put('negative_curve.veltoeffect', fx.effect([negative]))
backwards = fx.emitter(size=fx.curve_param((1.0, 1.0), use_curve=True,
                                           curves=[fx.i32(7) + fx.i32(-64) + b'\0' * 40, None]))
put('backwards_curve.veltoeffect', fx.effect([backwards]))
overlong = fx.emitter(size=fx.curve_param((1.0, 1.0), use_curve=True,
                                          curves=[fx.i32(7) + fx.i32(100000) + b'\0' * 40, None]))
put('overlong_curve.veltoeffect', fx.effect([overlong]))
# A texture length past the end of the stream, in the current and the older form.
record = fx.record_bytes(plain, 2)
at = 4 + 16 + 16 + 16
put('texture_past_end.veltoeffect', fx.header(2) + fx.u32(1) + record[:at] + fx.u32(1000000) +
    record[at + 4 + len('abc'):])
older = fx.record_bytes(plain, 1)
put('older_texture_past_end.veltoeffect', fx.header(1) + fx.u32(1) + fx.u32(0x7FFFFFFF) + older[4 + len('abc'):])
put('genmap_past_end.veltoeffect', fx.u32(0xFFFF3702) + fx.f32(0) + fx.f32(0) + fx.f32(0) + fx.u32(5000) +
    b'map' + fx.u32(0))

# The demo's own effects seed the fuzzer too.
for name, make in fx.DEMO_EFFECTS.items():
    put('demo_' + name, make())

# Effect documents. Three emitters with every kind of field away from its default; the first
# parameter set uses curves in three groups, one of its colour slots empty.
sparks = fx.emitter(
    texture='fx/spark.png', max_particles=10, shape=4, direction_type=2, world_space=True, emit_on_edge=False,
    explode_on_start=True, alpha_blend_mode=3, rotation=0.5, frequency=12.5, start_offset=0.25, duration=3.0,
    position=(7.0, -3.0), field_size=(40.0, 30.0), per_axis=False,
    speed=fx.random_param(5.0, 2.0, 8.0, use_random=True, proportional=True),
    direction=fx.random_param(1.5, 1.0, 2.0, use_random=True),
    life=fx.random_param(2.0, 1.5, 2.5, use_random=True),
    size=fx.curve_param((12.0, 14.0), (10.0, 11.0), (16.0, 17.0), use_curve=True, use_random=True,
                        curves=[fx.spline([(0, 1), (1, 0.5)]), fx.spline([(0, 1), (0.5, 2), (1, 1)])]),
    gravity=fx.curve_param((0.0, 9.5), (0.0, 9.0), (0.0, 10.0)),
    damping=fx.curve_param((1.0, 2.0), proportional=True),
    rotation_speed=fx.curve_param((0.75,), (0.5,), (1.0,), use_curve=True, curves=[fx.spline([(0, 3), (1, 3)])]),
    color=fx.curve_param((1.0, 0.5, 0.25, 1.0), (0.9, 0.4, 0.2, 0.8), (1.0, 0.6, 0.3, 1.0), use_curve=True,
                         curves=[fx.spline([(0, 1), (1, 1)]), None, None, fx.spline([(0, 1), (1, 0)])]))
smoke = fx.emitter(texture='fx/smoke.png', max_particles=20, shape=1, frequency=4.0)
glow = fx.emitter(texture='fx/glow.png', max_particles=30, shape=2,
                  color=fx.curve_param((0.2, 0.4, 0.6, 0.8)))
three = [('sparks', sparks), ('smoke', smoke), ('glow', glow)]
header_fields = {'start_offset': 0.5, 'genmap_size': (64.0, 32.0), 'genmap_name': 'maps/gen.png'}
three_doc = fx.document('three', three, **header_fields)
put('three.kyve_effect', three_doc)
put('three.xml', fx.document_xml('three', three, **header_fields))

# The length word 0: the XML runs to the end, there is no curve block.
put('length_zero.kyve_effect', fx.u32(0) + fx.document_xml('length_zero', three, **header_fields))


def with_block(name, record, block):
    """One emitter whose parameter set's curve block is given by hand."""
    return fx.u32(len(fx.document_xml(name, [('e', record)]))) + fx.document_xml(name, [('e', record)]) + \
        fx.u32(0) + block


sized = fx.emitter(size=fx.curve_param((10.0, 10.0), use_curve=True))
curve = fx.spline([(0, 4), (1, 4)])
# Presence word 0 in slot x, a curve in slot y.
put('presence_zero.kyve_effect', with_block('presence_zero', sized, fx.u32(1) + fx.text('Size') + fx.u32(2) +
                                            fx.u32(0) + fx.u32(7) + curve))
# A saved count of 0 keeps the curves of the XML load; a second entry after it still loads.
put('count_zero.kyve_effect', with_block('count_zero', sized, fx.u32(2) + fx.text('Size') + fx.u32(0) +
                                         fx.text('Rotation Speed') + fx.u32(1) + fx.u32(1) + curve))
# Hostile counts and lengths: each ends the block, the document keeps its XML load.
put('entries_max.kyve_effect', with_block('entries_max', sized, fx.u32(0xFFFFFFFF) + fx.text('Size')))
put('curves_max.kyve_effect', with_block('curves_max', sized, fx.u32(1) + fx.text('Size') + fx.u32(0x7FFFFFFF) +
                                         fx.u32(1) + curve))
put('name_past_end.kyve_effect', with_block('name_past_end', sized, fx.u32(1) + fx.u32(1000000) + b'Size'))
put('curve_past_end.kyve_effect', with_block('curve_past_end', sized, fx.u32(1) + fx.text('Size') + fx.u32(2) +
                                             fx.u32(1) + fx.i32(1) + fx.i32(100000) + b'\0' * 8))
# An unknown curve kind is skipped by its length and stands as the point (0, 0).
put('unknown_kind.kyve_effect', with_block('unknown_kind', sized, fx.u32(1) + fx.text('Size') + fx.u32(2) +
                                           fx.u32(1) + fx.other_curve(7, b'\xAB' * 12) + fx.u32(1) + curve))
# Damaged documents.
put('truncated_xml.kyve_effect', three_doc[:len(three_doc) // 3])
xml_length = len(fx.document_xml('three', three, **header_fields))
put('truncated_block.kyve_effect', three_doc[:4 + xml_length + 23])
put('length_past_end.kyve_effect', fx.u32(0x7FFFFFF0) + three_doc[4:])
put('not_xml.kyve_effect', fx.u32(64) + bytes(range(64)))
put('short_word.kyve_effect', b'\x10\x00')
