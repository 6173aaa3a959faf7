#!/usr/bin/env python3
"""Draws the RIP export dialog's pictures into data/plugin-resources/: 321 to
323 the zoom buttons (whole sheet, sheet width, artwork), 433 and 434 the
print and cut marks of the layer list, 435 to 438 the turn button at 0, 90,
180 and 270 degrees and 439 to 442 the same pressed. Run once after a
change; the PNGs are committed."""
import os

from png_out import CLEAR, OUT, canvas, put, rect, write_png

INK = (40, 40, 40, 255)
BLUE = (0, 90, 180, 255)
SHEET = (255, 255, 255, 255)
PRESSED = (205, 215, 230, 255)
FACE = (236, 236, 236, 255)
EDGE = (120, 120, 120, 255)


def save(pid, w, h, px):
    write_png(os.path.join(OUT, f"{pid}.png"), w, h, px)


def frame(px, w, x0, y0, x1, y1, c):
    for x in range(x0, x1):
        put(px, w, x, y0, c)
        put(px, w, x, y1 - 1, c)
    for y in range(y0, y1):
        put(px, w, x0, y, c)
        put(px, w, x1 - 1, y, c)


def zoom_pictures():
    # A sheet with the part the zoom shows in blue.
    for pid, shown in ((321, (3, 2, 13, 14)), (322, (3, 2, 13, 8)), (323, (6, 6, 10, 10))):
        px = canvas(16, 16)
        rect(px, 16, 3, 2, 13, 14, SHEET)
        frame(px, 16, 3, 2, 13, 14, INK)
        x0, y0, x1, y1 = shown
        frame(px, 16, x0, y0, x1, y1, BLUE)
        if pid == 323:
            rect(px, 16, x0, y0, x1, y1, BLUE)
        save(pid, 16, 16, px)


def mark_pictures():
    # Print: a small printed page. Cut: a pair of crossed blades.
    px = canvas(12, 12)
    rect(px, 12, 2, 1, 10, 11, SHEET)
    frame(px, 12, 2, 1, 10, 11, INK)
    for y in (4, 6, 8):
        rect(px, 12, 4, y, 8, y + 1, BLUE)
    save(433, 12, 12, px)
    px = canvas(12, 12)
    for i in range(8):
        put(px, 12, 2 + i, 1 + i, INK)
        put(px, 12, 9 - i, 1 + i, INK)
    for cx in (2, 9):
        frame(px, 12, cx - 2, 8, cx + 1, 11, BLUE)
    save(434, 12, 12, px)


# An "F" on a 50 x 50 button, turned by quarter turns.
F = [(16, 10, 22, 40), (22, 10, 34, 16), (22, 22, 31, 27)]


def turned(x, y, quarter):
    for _ in range(quarter):
        x, y = 49 - y, x
    return x, y


def turn_pictures():
    for quarter in range(4):
        for pid, face in ((435 + quarter, FACE), (439 + quarter, PRESSED)):
            px = canvas(50, 50, face, EDGE)
            for x0, y0, x1, y1 in F:
                for y in range(y0, y1):
                    for x in range(x0, x1):
                        tx, ty = turned(x, y, quarter)
                        put(px, 50, tx, ty, BLUE)
            save(pid, 50, 50, px)


def main():
    zoom_pictures()
    mark_pictures()
    turn_pictures()


if __name__ == "__main__":
    main()
