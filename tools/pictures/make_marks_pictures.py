#!/usr/bin/env python3
"""Draws the registration-mark dialog's pictures into data/plugin-resources/:
shape radios (204 outside corners, 205 inside corners, 388 square, 489
engraver, 493 engraver camera), previews (the division directions 130 and 131:
make_dialog_pictures.py),
(206/449 outside, 207/448 inside, 389/450 square, 490/491 engraver, 494/495
engraver camera; the second of each pair with the direction triangle) and the
small caution sign 129, which the plot dialog shows too. Run once after a
change; the PNGs are committed."""
import math
import os

from png_out import CLEAR, OUT, write_png as _write_png  # noqa: E402

BLACK = (0, 0, 0, 255)
GREY = (150, 150, 150, 255)
CYAN = (0, 160, 230, 255)
YELLOW = (255, 220, 0, 255)
LIGHT = (240, 240, 240, 255)
WHITE = (255, 255, 255, 255)
ORANGE = (240, 150, 0, 255)


def write_png(name, w, h, px):
    _write_png(os.path.join(OUT, name), w, h, px)


class Canvas:
    def __init__(self, w, h, ground=CLEAR):
        self.w, self.h = w, h
        self.px = [ground] * (w * h)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if math.hypot(x - cx, y - cy) <= r:
                    self.put(x, y, c)

    def triangle(self, cx, top, size, c):
        for i in range(size):
            self.rect(cx - (size - i) // 2, top + i, cx + (size - i) // 2, top + i, c)

    def save(self, pid):
        write_png("%d.png" % pid, self.w, self.h, self.px)


def corner_marks(c, x0, y0, x1, y1, arm, inside, width=1):
    d = -arm if inside else arm
    for (x, y, sx, sy) in ((x0, y0, -1, -1), (x1, y0, 1, -1), (x0, y1, -1, 1), (x1, y1, 1, 1)):
        c.rect(x, y, x + sx * d, y + width - 1, BLACK)
        c.rect(x, y, x + width - 1, y + sy * d, BLACK)


def art(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, GREY)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, LIGHT)


def radio(pid, draw):
    c = Canvas(24, 24)
    draw(c)
    c.save(pid)


def preview(pid, draw, triangle):
    c = Canvas(60, 60, WHITE)
    draw(c)
    if triangle:
        c.triangle(30, 50, 7, BLACK)
    c.save(pid)


def main():
    radio(204, lambda c: (c.rect(8, 8, 19, 19, GREY), corner_marks(c, 8, 8, 19, 19, 5, False)))
    radio(205, lambda c: (c.rect(4, 4, 19, 19, GREY), corner_marks(c, 4, 4, 19, 19, 5, True)))
    radio(388, lambda c: (c.rect(8, 8, 19, 19, GREY), [c.rect(x - 2, y - 2, x + 2, y + 2, BLACK)
                                                       for x in (6, 21) for y in (6, 21)]))
    radio(489, lambda c: (c.disc(11.5, 11.5, 9, CYAN), c.disc(11.5, 11.5, 2, YELLOW)))
    radio(493, lambda c: (c.disc(11.5, 11.5, 9, BLACK), c.disc(11.5, 11.5, 2, LIGHT)))
    # Division along x: areas side by side; along y: stacked.
    for pid, tri in ((206, False), (449, True)):
        preview(pid, lambda c: (art(c, 14, 12, 45, 43), corner_marks(c, 14, 12, 45, 43, 8, False, 2)), tri)
    for pid, tri in ((207, False), (448, True)):
        preview(pid, lambda c: (art(c, 6, 6, 53, 46), corner_marks(c, 6, 6, 53, 46, 8, True, 2)), tri)
    for pid, tri in ((389, False), (450, True)):
        preview(pid, lambda c: (art(c, 12, 10, 47, 43), [c.rect(x - 4, y - 4, x + 4, y + 4, BLACK)
                                                          for x in (12, 47) for y in (10, 43)]), tri)
    for pid, tri in ((490, False), (491, True)):
        preview(pid, lambda c: (art(c, 12, 10, 47, 43), [(c.disc(x, y, 6, CYAN), c.disc(x, y, 1.5, YELLOW))
                                                          for x in (12, 47) for y in (10, 43)]), tri)
    for pid, tri in ((494, False), (495, True)):
        preview(pid, lambda c: (art(c, 12, 10, 47, 43), [(c.disc(x, y, 6, BLACK), c.disc(x, y, 1.5, LIGHT))
                                                          for x in (12, 47) for y in (10, 43)]), tri)
    # The caution sign: an orange triangle with an exclamation mark.
    c = Canvas(16, 16)
    for i in range(14):
        c.rect(8 - (i + 2) // 2, 1 + i, 7 + (i + 2) // 2, 1 + i, ORANGE)
    c.rect(7, 5, 8, 10, BLACK)
    c.rect(7, 12, 8, 13, BLACK)
    c.save(129)


if __name__ == "__main__":
    main()
