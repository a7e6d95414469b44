#!/usr/bin/env python3
"""The tutorial arrow's geometry, worked out apart from the engine.

Reads cases of tests/game/hud/tutorial_arrow_test.cpp, one a line:

  name W H S E anchorOffset targetOffset ax ay tx ty

(W x H the texture's size, S and E the stretch's texture coordinates, the anchor and the
target at absolute (ax, ay) and (tx, ty), the arrow unscaled under an untransformed parent,
its oscillator at rest) and writes for each:

  name width height px py rotation x0 y0 u0 v0 ... x7 y7 u7 v7

the arrow's size, its absolute centre, its rotation in radians and its eight vertices in
local units from the upper-left corner with their texture coordinates.
"""
import math
import sys


def arrow(f):
    name = f[0]
    w, h, s, e, off_a, off_t, ax, ay, tx, ty = map(float, f[1:])
    dx, dy = tx - ax, ty - ay
    m = math.hypot(dx, dy)
    head = w * s
    tail = w * (1.0 - e)
    fixed = head + tail
    need = fixed + off_a + off_t
    middle = m - need if m >= need else 0.0
    nx, ny = (dx / m, dy / m) if m > 0 else (0.0, 0.0)
    p1 = (ax + nx * off_a, ay + ny * off_a)
    p2 = (tx - nx * off_t, ty - ny * off_t)
    centre = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
    width = middle + fixed
    pivot = (width / 2, h / 2)
    x0 = pivot[0] - middle / 2 - head
    x1 = pivot[0] - middle / 2
    x2 = pivot[0] + middle / 2
    x3 = pivot[0] + middle / 2 + tail
    yt, yb = pivot[1] - h / 2, pivot[1] + h / 2
    vertices = [(x0, yt, 0, 0), (x1, yt, s, 0), (x1, yb, s, 1), (x0, yb, 0, 1),
                (x2, yt, e, 0), (x3, yt, 1, 0), (x3, yb, 1, 1), (x2, yb, e, 1)]
    out = [name, width, h, centre[0], centre[1], math.atan2(dy, dx)]
    for v in vertices:
        out.extend(v)
    return " ".join(out[:1] + ["%.6f" % x for x in out[1:]])


with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as places:
    for line in cases:
        if line.strip():
            places.write(arrow(line.split()) + "\n")
