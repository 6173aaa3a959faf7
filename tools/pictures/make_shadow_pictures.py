#!/usr/bin/env python3
"""Draws the shadow dialog's kind pictures into data/plugin-resources/: 358
drop, 359 box, 360 perspective, 361 cast, 362 edge offset; each a letter-like
shape in dark blue over its grey shadow. Run once after a change; the PNGs
are committed."""
import os

from png_out import CLEAR, OUT, write_png

W, H = 72, 64
ART = (29, 61, 115, 255)
SHADOW = (150, 150, 150, 255)


def inside(poly, x, y):
    hit = False
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def draw(pid, shadows, art):
    px = [CLEAR] * (W * H)
    for polys, colour in ((shadows, SHADOW), ([art], ART)):
        for y in range(H):
            for x in range(W):
                if any(inside(p, x + 0.5, y + 0.5) for p in polys):
                    px[y * W + x] = colour
    write_png(os.path.join(OUT, f"{pid}.png"), W, H, px)


def moved(poly, dx, dy):
    return [(x + dx, y + dy) for x, y in poly]


# An "L": tall stem and foot, y pointing down.
L = [(14, 8), (26, 8), (26, 40), (44, 40), (44, 50), (14, 50)]


def main():
    draw(358, [moved(L, 8, 6)], L)
    box = []
    for i in range(len(L)):
        a, b = L[i], L[(i + 1) % len(L)]
        box.append([a, b, (b[0] + 8, b[1] + 6), (a[0] + 8, a[1] + 6)])
    draw(359, box + [moved(L, 8, 6)], L)
    cx, cy = 29, 29
    far = [(cx + (x - cx) * 0.6 + 14, cy + (y - cy) * 0.6 - 4) for x, y in L]
    faces = []
    for i in range(len(L)):
        a, b = L[i], L[(i + 1) % len(L)]
        faces.append([a, b, far[(i + 1) % len(L)], far[i]])
    draw(360, faces + [far], L)
    bottom = 50
    cast = [(x + (bottom - y) * 0.9, bottom - (bottom - y) * 0.45) for x, y in L]
    draw(361, [cast], L)
    grown = [(10, 4), (30, 4), (30, 36), (48, 36), (48, 54), (10, 54)]
    draw(362, [grown], L)


if __name__ == "__main__":
    main()
