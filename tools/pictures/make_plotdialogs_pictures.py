#!/usr/bin/env python3
"""Draws the plot dialog's pictures into data/plugin-resources/: the four
command buttons Initial, Plot and End (normal, selected and disabled; read
media and the art-view tools: make_dialog_pictures.py), the turn button's
four states, the nine move buttons, fit and original and the chain links
(the width and height signs: make_dialog_pictures.py). The caution sign 129 the dialog shows is the registration-mark
dialog's (make_marks_pictures.py). Run once after a change; the PNGs
are committed. Plain Python, no imaging library."""
import os

from png_out import CLEAR, canvas, rect, save as write_png  # noqa: E402

ACCENT = (0, 122, 204, 255)
GREY = (110, 110, 110, 255)
LIGHT = (190, 190, 190, 255)
WHITE = (255, 255, 255, 255)


def shape(kind, w, h, c):
    px = canvas(w, h, frame=c)
    cx, cy = w // 2, h // 2
    if kind == "plot":      # a blade: triangle pointing right
        for y in range(8, h - 8):
            d = abs(y - cy)
            rect(px, w, cx - 6, y, cx + 6 - d, y + 1, c)
    elif kind == "end":     # a square stop
        rect(px, w, cx - 6, cy - 6, cx + 6, cy + 6, c)
    elif kind == "initial":  # a ring
        for y in range(h):
            for x in range(w):
                r = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if 5 <= r <= 7.5:
                    px[y * w + x] = c
    elif kind.startswith("turn"):  # an L that turns with the state
        q = int(kind[4:])
        pts = [(-6, -6, -3, 7), (-6, 4, 7, 7)]
        for (a, b, c2, d) in pts:
            for _ in range(q):
                a, b, c2, d = -d + 1, a, -b + 1, c2
            rect(px, w, cx + min(a, c2), cy + min(b, d), cx + max(a, c2), cy + max(b, d), c)
    return px


def main():
    for base, kind in ((342, "initial"), (336, "plot"), (345, "end")):
        for k, col in enumerate((GREY, ACCENT, LIGHT)):
            write_png(base + k, 40, 32, shape(kind, 40, 32, col))
    for q in range(4):
        write_png(328 + q, 32, 32, shape("turn%d" % q, 32, 32, GREY))
        write_png(332 + q, 32, 32, shape("turn%d" % q, 32, 32, ACCENT))
    for i in range(9):  # a dot where the layout goes
        for base, col in ((368, GREY), (377, ACCENT)):
            px = canvas(20, 20, frame=col)
            x, y = 3 + 6 * (i % 3), 3 + 6 * (i // 3)
            rect(px, 20, x, y, x + 4, y + 4, col)
            write_png(base + i, 20, 20, px)
    for pid, col in ((314, GREY), (315, ACCENT)):  # fit: arrows to the edges
        px = canvas(32, 32, frame=col)
        rect(px, 32, 6, 15, 26, 17, col)
        rect(px, 32, 6, 10, 8, 22, col)
        rect(px, 32, 24, 10, 26, 22, col)
        write_png(pid, 32, 32, px)
    for pid, col in ((316, GREY), (317, ACCENT)):  # original: two offset boxes
        px = canvas(32, 32, frame=col)
        for (x, y) in ((7, 7), (13, 13)):
            rect(px, 32, x, y, x + 12, y + 1, col)
            rect(px, 32, x, y + 11, x + 12, y + 12, col)
            rect(px, 32, x, y, x + 1, y + 12, col)
            rect(px, 32, x + 11, y, x + 12, y + 12, col)
        write_png(pid, 32, 32, px)
    px = canvas(14, 8)
    rect(px, 14, 3, 0, 11, 2, GREY)
    rect(px, 14, 3, 0, 5, 8, GREY)
    write_png(133, 14, 8, px)


if __name__ == "__main__":
    main()
