#!/usr/bin/env python3
"""Expected control points, path length and positions of curve flights, worked out apart from
the engine (double precision; the test allows a small tolerance). Prints one C++ table row per
case: start, destination, P0, P3, Distance, attempts, the position at progress 0, 0.25, 0.5."""
import math

LEFT, RIGHT, BOTTOM = 0.0, 1024.0, 768.0


def catmull_rom(p0, p1, p2, p3, t):
    w0 = t * (t * (2 - t) - 1) * 0.5
    w1 = (t * (t * (3 * t - 5)) + 2) * 0.5
    w2 = t * (t * (4 - 3 * t) + 1) * 0.5
    w3 = t * (t * (t - 1)) * 0.5
    return tuple(w0 * a + w1 * b + w2 * c + w3 * d for a, b, c, d in zip(p0, p1, p2, p3))


def flight(start, dest):
    d = (dest[0] - start[0], dest[1] - start[1])
    base = math.hypot(*d)
    n = (d[0] / base, d[1] / base) if base else (0.0, 0.0)
    side = (n[1], -n[0]) if dest[0] < start[0] else (-n[1], n[0])
    a = (start[0] - d[0] / 3, start[1] - d[1] / 3)
    b = (start[0] + d[0] * 4 / 3, start[1] + d[1] * 4 / 3)
    distance = base
    for attempt in range(1, 11):
        bulge = base * 2.5
        p0 = (a[0] - side[0] * bulge, a[1] - side[1] * bulge)
        p3 = (b[0] - side[0] * bulge, b[1] - side[1] * bulge)
        total, previous, inside = 0.0, start, True
        for i in range(1, 10):
            s = catmull_rom(p0, start, dest, p3, i * 0.1)
            total += math.hypot(s[0] - previous[0], s[1] - previous[1])
            previous = s
            if s[1] > BOTTOM or s[0] < LEFT or s[0] > RIGHT:
                inside = False
                break
        if inside:
            break
        base *= 0.75
    if total:
        distance = total
    points = []
    for x in (0.0, 0.25, 0.5):
        path = 0.5 + 0.5 * math.atan(math.pi * x - 1.55)
        points.append(catmull_rom(p0, start, dest, p3, path))
    return p0, p3, distance, attempt, points


def fmt(v):
    return "{%.3ff, %.3ff}" % v


for start, dest in [((200, 600), (600, 600)), ((600, 600), (200, 600)), ((200, 700), (600, 700)),
                    ((100, 400), (900, 300)), ((300, 300), (300, 300))]:
    p0, p3, distance, attempts, points = flight(start, dest)
    print("{%s, %s, %s, %s, %.3ff, %d, {%s}}," % (fmt(start), fmt(dest), fmt(p0), fmt(p3), distance, attempts,
                                                 ", ".join(fmt(p) for p in points)))
