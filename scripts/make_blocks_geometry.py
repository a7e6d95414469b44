#!/usr/bin/python3
# Writes tests/data/minigames/blocks_geometry.csv: random rectangle pairs with whether they
# meet in an area of positive size, and random points with their closest point on random
# segments, both worked out by shapely. Seeded, so a rerun writes the same file.
import random
import sys

from shapely.geometry import LineString, Point, box
from shapely.ops import nearest_points

random.seed(183)
rows = []


def grid(lo, hi):
    # Whole and half units, so edges that touch exactly are common.
    return random.randint(lo * 2, hi * 2) / 2.0


for _ in range(300):
    a = [grid(-50, 50) for _ in range(4)]
    b = [grid(-50, 50) for _ in range(4)]
    ra = box(min(a[0], a[2]), min(a[1], a[3]), max(a[0], a[2]), max(a[1], a[3]))
    rb = box(min(b[0], b[2]), min(b[1], b[3]), max(b[0], b[2]), max(b[1], b[3]))
    overlap = 1 if ra.intersection(rb).area > 0 else 0
    rows.append(["rect"] + a + b + [overlap])

for i in range(300):
    p = [random.uniform(-200, 200) for _ in range(2)]
    s = [random.uniform(-200, 200) for _ in range(4)]
    if i % 25 == 0:
        s[2], s[3] = s[0], s[1]
    if s[0] == s[2] and s[1] == s[3]:
        closest = Point(s[0], s[1])
    else:
        closest = nearest_points(LineString([(s[0], s[1]), (s[2], s[3])]), Point(*p))[0]
    rows.append(["segment"] + p + s + [closest.x, closest.y])

out = open(sys.argv[1], "w") if len(sys.argv) > 1 else sys.stdout
out.write("# kind,values...: rect ax1,ay1,ax2,ay2,bx1,by1,bx2,by2,overlap; segment px,py,ax,ay,bx,by,cx,cy\n")
for row in rows:
    out.write(",".join(row[:1] + [repr(float(v)) if isinstance(v, float) else str(v) for v in row[1:]]) + "\n")
