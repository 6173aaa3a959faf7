#!/usr/bin/env python3
"""Draws the cut preview's pictures into data/plugin-resources/: the three
simulation buttons (rewind, start, stop, to the end; normal and pressed)
and the two V-cut legends (single right, double). Run once after a change;
the PNGs are committed. Plain Python, no imaging library."""
import os

from png_out import CLEAR, rect, save as write_png  # noqa: E402

GREY = (90, 90, 90, 255)
ACCENT = (0, 122, 204, 255)
GREEN = (0, 128, 0, 255)
W, H = 24, 16


def triangle(px, w, x0, cy, length, half, c, left=False):
    # A triangle with its base at x0, pointing right (or left) over length pixels.
    for i in range(length):
        d = half - (half * i) // length
        x = x0 - i if left else x0 + i
        rect(px, w, x, cy - d, x + 1, cy + d + 1, c)


def button(kind, c):
    px = [CLEAR] * (W * H)
    cy = H // 2
    if kind == "rewind":       # a bar and a triangle pointing left
        rect(px, W, 6, 3, 8, 14, c)
        triangle(px, W, 18, cy, 10, 5, c, left=True)
    elif kind == "start":      # a triangle pointing right
        triangle(px, W, 8, cy, 10, 6, c)
    elif kind == "stop":       # a square
        rect(px, W, 7, 3, 18, 14, c)
    elif kind == "end":        # a triangle pointing right and a bar
        triangle(px, W, 6, cy, 10, 5, c)
        rect(px, W, 16, 3, 18, 14, c)
    return px


def line(px, w, h, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        if 0 <= x < w and 0 <= y < h:
            px[y * w + x] = c


def legend(double):
    # A cut line with the V marks the preview draws beside it.
    w, h = 30, 16
    px = [CLEAR] * (w * h)
    line(px, w, h, 2, 8, 27, 8, GREY)
    for x in (9, 21):
        line(px, w, h, x, 12, x - 3, 15, GREEN)
        line(px, w, h, x, 12, x + 3, 15, GREEN)
        if double:
            line(px, w, h, x, 4, x - 3, 1, GREEN)
            line(px, w, h, x, 4, x + 3, 1, GREEN)
    return px


def main():
    for base, kind in ((419, "rewind"), (421, "start"), (423, "stop"), (425, "end")):
        write_png(base, W, H, button(kind, GREY))
        write_png(base + 1, W, H, button(kind, ACCENT))
    write_png(570, 30, 16, legend(False))
    write_png(571, 30, 16, legend(True))


if __name__ == "__main__":
    main()
