#!/usr/bin/python3
# Writes tests/data/minigames/positions_bezier.csv: four slots in a row (the one before the
# segment, its start and end, the one after), the segment's cubic Bezier with tangents along
# the neighbouring chords (0.4 of the chord's length) and its points at five values of t as
# scipy's Bernstein polynomials give them. Seeded, so a rerun writes the same file.
import random
import sys

import numpy as np
from scipy.interpolate import BPoly

random.seed(212)
out = open(sys.argv[1], "w") if len(sys.argv) > 1 else sys.stdout
out.write("# bx,by,sx,sy,ex,ey,ax,ay,t,x,y\n")


def unit(v):
    length = np.linalg.norm(v)
    return v / length if length > 0 else v


for row in range(12):
    slots = [np.array([round(random.uniform(-400, 400), 2), round(random.uniform(-300, 300), 2)]) for _ in range(4)]
    if row == 0:
        slots[3] = slots[2].copy()
    b, s, e, a = slots
    length = np.linalg.norm(e - s)
    c1 = s + unit(e - b) * length * 0.4
    c2 = e + unit(s - a) * length * 0.4
    curve = BPoly(np.array([s, c1, c2, e]).reshape(4, 1, 2), [0.0, 1.0])
    for t in (0.0, 0.25, 0.5, 0.75, 1.0):
        x, y = np.asarray(curve(t)).reshape(2)
        out.write(",".join(repr(float(v)) for v in [*b, *s, *e, *a, t, x, y]) + "\n")
