#!/usr/bin/python3
"""Writes tests/data/sokoban/walk_reference.txt: the sokoban walk's angles and the points and
tangents of its smoothed curve, computed in float32 with numpy apart from the engine.

The walk: squares (1,1) (2,1) (3,1) (3,2) (3,3) of a grid of 100 x 80 pixel squares, each
square's centre ((c + 0.5) * 100, (r + 0.5) * 80).
Lines: "angle dc dr a" and "point i t x y tx ty"."""
import os
import numpy as np

f = np.float32
TWO_PI = f(6.2831855)
THIRD = f(0.33333334)
SQUARES = [(1, 1), (2, 1), (3, 1), (3, 2), (3, 3)]
SIZE = (f(100), f(80))


def centre(square):
    return np.array([(f(square[0]) + f(0.5)) * SIZE[0], (f(square[1]) + f(0.5)) * SIZE[1]], dtype=f)


def angle(dc, dr):
    return np.fmod(np.arctan2(f(dc), f(-dr)), TWO_PI)


def walk_point(i, t):
    n = len(SQUARES)
    p1 = centre(SQUARES[i])
    p0 = centre(SQUARES[i - 1]) if i > 0 else f(2) * p1 - centre(SQUARES[1])
    p2 = centre(SQUARES[i + 1]) if i + 1 < n else p1 + (p1 - p0)
    p3 = centre(SQUARES[i + 2]) if i + 2 < n else p2 + (p2 - p1)
    m01, m12, m23 = (p0 + p1) / f(2), (p1 + p2) / f(2), (p2 + p3) / f(2)
    if t < f(0.5):
        b = [m01, m01 + (p1 - p0) * THIRD, m12 - (p2 - p1) * THIRD, m12]
        u = f(t) + f(0.5)
    else:
        b = [m12, m12 + (p2 - p1) * THIRD, m23 - (p3 - p2) * THIRD, m23]
        u = f(t) - f(0.5)
    v = f(1) - u
    point = v * v * v * b[0] + f(3) * v * v * u * b[1] + f(3) * v * u * u * b[2] + u * u * u * b[3]
    tangent = f(3) * v * v * (b[1] - b[0]) + f(6) * v * u * (b[2] - b[1]) + f(3) * u * u * (b[3] - b[2])
    return point, tangent


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "sokoban", "walk_reference.txt")
    lines = []
    for dc, dr in [(0, -1), (1, 0), (0, 1), (-1, 0)]:
        lines.append("angle %d %d %.9g" % (dc, dr, angle(dc, dr)))
    for i in range(len(SQUARES) - 1):
        for t in (f(0), f(0.25), f(0.5), f(0.75)):
            p, tg = walk_point(i, t)
            lines.append("point %d %.9g %.9g %.9g %.9g %.9g" % (i, t, p[0], p[1], tg[0], tg[1]))
    with open(out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
