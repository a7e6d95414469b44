#!/usr/bin/env python3
"""Where the HUD's cursor-context label goes, worked out apart from the engine.

Reads the cases of tests/game/hud/cursor_text_test.cpp, one a line, and writes for each the
label's upper-left corner in world units: "name x y".

  name cursor px py hotx hoty offx offy cursorw cursorh labelw labelh labelscale W H
  name object posx posy pivotx pivoty w h scale handed labelw labelh labelscale W H

A cursor case measures from the pointer (px, py) less the cursor's hot spot plus its hint
context offset; an object case from the context object's upper-left corner, the object
unrotated under an untransformed parent. handed: 1 a left-handed profile, 0 a right-handed
one, -1 no profile. Sizes are local and scaled by their object's uniform scale.
"""
import sys

GAP = 10.0


def place(fields):
    kind = fields[1]
    if kind == 'cursor':
        px, py, hx, hy, ox, oy, sw, sh, lw, lh, ls, width, height = map(float, fields[2:15])
        lw, lh = lw * ls, lh * ls
        tx, ty = px - hx + ox, py - hy + oy
        x = tx - 0.5 * sw - lw
        y = ty + 0.5 * sh - lh
        beside = sw
    elif kind == 'object':
        posx, posy, pvx, pvy, w, h, scale = map(float, fields[2:9])
        handed = int(fields[9])
        lw, lh, ls, width, height = map(float, fields[10:15])
        lw, lh = lw * ls, lh * ls
        left, top = posx - pvx * scale, posy - pvy * scale
        cw, ch = w * scale, h * scale
        y = top + ch - 0.5 * lh
        x = left + cw if handed == 1 else left - lw
        beside = cw
    else:
        raise SystemExit('unknown case kind ' + kind)
    # The first rule that holds moves the text to the other side.
    if x + lw > width:
        x = x - GAP - lw - beside
    elif x < 0:
        x = x + GAP + lw + beside
    if y + lh > height:
        y = height - lh
    if y < 0:
        y = 0.0
    return x, y


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source) as cases, open(target, 'w') as out:
        for line in cases:
            fields = line.split()
            if fields:
                x, y = place(fields)
                out.write('%s %r %r\n' % (fields[0], x, y))


if __name__ == '__main__':
    main()
