#!/usr/bin/env python3
"""Draws the separation list's pictures into data/plugin-resources/: the
check mark of a plotted row (128), the swatch substitutes for no fill, no
stroke, pattern and gradient paints (138 to 143), the condition column's
icon (348), the zoom buttons (461/462), the resize box (180), the option
button (152/153), the favourite buttons (set
479-481, apply 482-484), and the tiling build orders (210 to 217). Run once after a change;
the PNGs are committed. Plain Python, no imaging library."""
import os

from png_out import CLEAR, canvas, rect, save as write_png  # noqa: E402

ACCENT = (0, 122, 204, 255)
GREY = (110, 110, 110, 255)
LIGHT = (190, 190, 190, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
RED = (210, 40, 40, 255)


def dot(px, w, x, y, c):
    if 0 <= x < w and 0 <= y < len(px) // w:
        px[y * w + x] = c


def line(px, w, x0, y0, x1, y1, c, thick=1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = y0 + (y1 - y0) * i / n
        for t in range(thick):
            dot(px, w, int(round(x)), int(round(y)) + t, c)


def check():
    px = canvas(12, 12)
    line(px, 12, 1, 6, 4, 9, BLACK, 2)
    line(px, 12, 4, 9, 10, 2, BLACK, 2)
    return px


def crossed(w, h):  # a paint of none: a white square with a red diagonal
    px = canvas(w, h, WHITE)
    line(px, w, 0, h - 1, w - 1, 0, RED)
    return px


def pattern(w, h):
    px = canvas(w, h, WHITE)
    for y in range(h):
        for x in range(w):
            if (x // 3 + y // 3) % 2 == 0:
                px[y * w + x] = GREY
    return px


def gradient(w, h):
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            v = int(255 * x / max(1, w - 1))
            px[y * w + x] = (v, v, v, 255)
    return px


def ring(px, w, h):  # the stroke swatch is drawn as a ring: clear the middle
    rect(px, w, 3, 3, w - 3, h - 3, CLEAR)
    return px


def main():
    write_png(128, 12, 12, check())
    write_png(138, 13, 13, crossed(13, 13))
    write_png(139, 13, 13, ring(crossed(13, 13), 13, 13))
    write_png(140, 13, 13, pattern(13, 13))
    write_png(141, 13, 13, gradient(13, 13))
    write_png(142, 13, 13, ring(pattern(13, 13), 13, 13))
    write_png(143, 13, 13, ring(gradient(13, 13), 13, 13))
    px = canvas(14, 14)  # condition: a small blade over a line
    line(px, 14, 3, 10, 10, 3, GREY, 2)
    rect(px, 14, 2, 11, 12, 12, GREY)
    write_png(348, 14, 14, px)
    for pid, col in ((152, GREY), (153, ACCENT)):  # options: three bars and a triangle
        px = canvas(24, 18)
        for y in (4, 8, 12):
            rect(px, 24, 4, y, 15, y + 2, col)
        for k in range(4):
            rect(px, 24, 16 + k, 8 + k, 23 - k, 9 + k, col)
        write_png(pid, 24, 18, px)
    for base, kind in ((479, "set"), (482, "apply")):
        for k, col in enumerate((GREY, ACCENT, LIGHT)):
            px = canvas(24, 18)
            # a star for the favourite
            cx, cy = 9, 9
            for y in range(2, 16):
                for x in range(2, 17):
                    dx, dy = abs(x - cx), abs(y - cy)
                    if dx + dy <= 7 and min(dx, dy) <= 2:
                        px[y * 24 + x] = col
            if kind == "set":  # a plus: store
                rect(px, 24, 17, 11, 23, 13, col)
                rect(px, 24, 19, 9, 21, 15, col)
            else:  # an arrow down: apply
                rect(px, 24, 19, 7, 21, 12, col)
                for j in range(4):
                    rect(px, 24, 17 + j, 12 + j, 23 - j, 13 + j, col)
            write_png(base + k, 24, 18, px)
    # build orders 0 to 6 (210 + order), 217 any other: the arrow of the
    # first row's direction and the step to the next row
    dirs = [(1, 0, 1), (-1, 0, 1), (1, 0, -1), (-1, 0, -1), (0, 1, 1), (0, -1, 1), (0, 1, -1)]
    for order, (dx, dy, step) in enumerate(dirs):
        px = canvas(16, 20)
        if dx:
            y = 5 if step > 0 else 14
            line(px, 16, 8 - 5 * dx, y, 8 + 5 * dx, y, GREY)
            line(px, 16, 8 + 5 * dx, y, 8 + 3 * dx, y - 2, GREY)
            line(px, 16, 8 + 5 * dx, y, 8 + 3 * dx, y + 2, GREY)
            line(px, 16, 8 - 5 * dx, 19 - y, 8 + 5 * dx, 19 - y, LIGHT)
        else:
            x = 4 if step > 0 else 11
            line(px, 16, x, 10 - 6 * dy, x, 10 + 6 * dy, GREY)
            line(px, 16, x, 10 + 6 * dy, x - 2, 10 + 4 * dy, GREY)
            line(px, 16, x, 10 + 6 * dy, x + 2, 10 + 4 * dy, GREY)
            line(px, 16, 15 - x, 10 - 6 * dy, 15 - x, 10 + 6 * dy, LIGHT)
        write_png(210 + order, 16, 20, px)
    px = canvas(16, 20)
    rect(px, 16, 3, 5, 13, 15, LIGHT)
    write_png(217, 16, 20, px)
    # zoom in and out (461, 462) beside the zoom field, and the resize box (180)
    for pid, plus in ((461, True), (462, False)):
        px = canvas(20, 20)
        for y in range(20):
            for x in range(20):
                r = ((x - 8) ** 2 + (y - 8) ** 2) ** 0.5
                if 5 <= r <= 6.5:
                    px[y * 20 + x] = GREY
        line(px, 20, 12, 12, 17, 17, GREY, 2)
        rect(px, 20, 6, 8, 11, 9, GREY)
        if plus:
            rect(px, 20, 8, 6, 9, 11, GREY)
        write_png(pid, 20, 20, px)
    px = canvas(14, 14)
    for k in (4, 8, 12):
        line(px, 14, 13 - k, 13, 13, 13 - k, GREY)
    write_png(180, 14, 14, px)


if __name__ == "__main__":
    main()
