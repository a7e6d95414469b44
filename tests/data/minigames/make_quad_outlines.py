#!/usr/bin/python3
# Writes quad_outlines.csv: random pairs of rotated rectangles, given as a 2D object's four
# corners (0,0), (w,0), (0,h), (w,h), with shapely's answers for whether their outlines
# cross and whether one lies inside the other. Pairs whose outlines come closer than 0.01
# without crossing, or cross by less, are drawn again so that float rounding cannot flip an
# answer.
import math
import random

from shapely.geometry import Polygon

random.seed(20261220)


def quad(near=None):
    w = random.uniform(5, 120)
    h = random.uniform(5, 120)
    a = random.uniform(0, 2 * math.pi)
    x = random.uniform(0, 200)
    y = random.uniform(0, 200)
    if near is not None:
        # A small one about the other's middle, often inside it.
        w, h = w / 6, h / 6
        x, y = near[0] + random.uniform(-30, 30), near[1] + random.uniform(-30, 30)
    c, s = math.cos(a), math.sin(a)
    pts = [(0, 0), (w, 0), (0, h), (w, h)]
    return [(round(x + px * c - py * s, 3), round(y + px * s + py * c, 3)) for px, py in pts]


def polygon(q):
    return Polygon([q[0], q[1], q[3], q[2]])


rows = []
while len(rows) < 2000:
    a = quad()
    middle = ((a[0][0] + a[3][0]) / 2, (a[0][1] + a[3][1]) / 2)
    b = quad(middle if random.random() < 0.25 else None)
    if random.random() < 0.5:
        a, b = b, a
    pa, pb = polygon(a), polygon(b)
    ea, eb = pa.exterior, pb.exterior
    cross = ea.intersects(eb)
    if not cross and ea.distance(eb) < 0.01:
        continue
    if cross and ea.intersection(eb).geom_type == 'LineString':
        continue
    if cross and (pa.buffer(-0.01).exterior.intersects(pb.buffer(-0.01).exterior) !=
                  pa.buffer(0.01).exterior.intersects(pb.buffer(0.01).exterior)):
        continue
    inside = pa.contains(pb) or pb.contains(pa)
    coords = [f'{v:.3f}' for p in a + b for v in p]
    rows.append(','.join(coords) + f',{int(cross)},{int(inside)}')

with open('quad_outlines.csv', 'w') as out:
    out.write('ax0,ay0,ax1,ay1,ax2,ay2,ax3,ay3,bx0,by0,bx1,by1,bx2,by2,bx3,by3,outlines_cross,inside\n')
    out.write('\n'.join(rows) + '\n')
