#!/usr/bin/python3
# Writes tests/data/minigames/segment_distance.csv: random points and segments with the
# point's distance to the segment as shapely measures it, before any truncation. Rows whose
# distance lies within 0.01 of a whole number are left out, so that the float rounding of
# either side cannot move the truncated value. Seeded, so a rerun writes the same file.
import math
import random
import sys

from shapely.geometry import LineString, Point

random.seed(188)
out = open(sys.argv[1], "w") if len(sys.argv) > 1 else sys.stdout
out.write("# px,py,ax,ay,bx,by,distance\n")
rows = 0
while rows < 400:
    p = [round(random.uniform(-300, 300), 3) for _ in range(2)]
    s = [round(random.uniform(-300, 300), 3) for _ in range(4)]
    if rows % 20 == 0:
        s[2], s[3] = s[0], s[1]
    if (s[0], s[1]) == (s[2], s[3]):
        d = Point(*p).distance(Point(s[0], s[1]))
    else:
        d = Point(*p).distance(LineString([(s[0], s[1]), (s[2], s[3])]))
    if abs(d - round(d)) < 0.01:
        continue
    out.write(",".join(repr(v) for v in p + s + [d]) + "\n")
    rows += 1
