#!/usr/bin/env python3
"""Draws the toolkit's resource pictures into data/plugin-resources/:
the text radio button states 9996-9999 (with dark variants "<n>-d.png") and
the cursors c128-c146, the caution sign 9990 and the launcher's title
pictures 181 and 499 (its buttons: make_dialog_pictures.py). Run once after a change; the PNGs are committed.
Plain Python: PNG is written with zlib, no imaging library needed."""
import math
import os

from png_out import CLEAR, OUT, write_png

ACCENT = (0, 122, 204, 255)      # the plug-in's blue
GREY = (128, 128, 128, 255)
LIGHT_GREY = (190, 190, 190, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
DARK_FILL = (60, 60, 60, 255)


def radio(checked, enabled, dark):
    size = 14
    ring = GREY if enabled else LIGHT_GREY
    fill = DARK_FILL if dark else WHITE
    dot = ACCENT if enabled else LIGHT_GREY
    c = (size - 1) / 2.0
    pixels = []
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c)
            if r <= 2.8 and checked:
                pixels.append(dot)
            elif r <= 5.2:
                pixels.append(fill)
            elif r <= 6.6:
                pixels.append(ring)
            else:
                pixels.append(CLEAR)
    return size, size, pixels


HOT_SPOTS = {128: (1, 1), 129: (1, 1), 130: (7, 0), 131: (8, 9), 132: (8, 9), 133: (8, 7), 134: (8, 8),
             135: (7, 7), 136: (8, 7), 137: (5, 5), 138: (5, 5), 139: (5, 5), 140: (7, 7), 141: (7, 7),
             142: (7, 7), 143: (7, 7), 144: (8, 7), 145: (1, 1), 146: (1, 1)}


def cursor(cid):
    size = 16
    hx, hy = HOT_SPOTS[cid]
    pixels = [CLEAR] * (size * size)
    def put(x, y, colour):
        if 0 <= x < size and 0 <= y < size:
            pixels[y * size + x] = colour
    if (hx, hy) == (1, 1):
        # Arrow with its tip at the hot spot.
        for y in range(12):
            for x in range(y // 2 + 2):
                put(hx + x, hy + y, WHITE if x in (0, y // 2 + 1) or y == 11 else BLACK)
        # A small mark that tells the arrows apart.
        for i in range(cid - 127):
            put(12, 2 + 2 * i, ACCENT)
    else:
        # Cross hair centred on the hot spot, white edged so it shows on any art.
        for d in range(-6, 7):
            for (x, y) in ((hx + d, hy), (hx, hy + d)):
                for ox, oy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                    put(x + ox, y + oy, WHITE)
        for d in range(-6, 7):
            put(hx + d, hy, BLACK)
            put(hx, hy + d, BLACK)
        put(hx, hy, ACCENT)
    return size, size, pixels


def caution_sign():
    """A yellow warning triangle with a black "!", 40 x 40, for the caution dialogs."""
    size = 40
    yellow = (250, 196, 30, 255)
    pixels = [CLEAR] * (size * size)
    for y in range(size):
        for x in range(size):
            # Triangle with its apex at the top middle and its base near the bottom.
            top, bottom = 3, 36
            if top <= y <= bottom:
                half = (y - top) * 0.6 + 0.5
                d = abs(x - 19.5)
                if d <= half:
                    edge = d > half - 1.6 or y > bottom - 1.5
                    pixels[y * size + x] = (150, 110, 0, 255) if edge else yellow
    for y in range(14, 27):
        for x in range(18, 22):
            pixels[y * size + x] = BLACK
    for y in range(29, 33):
        for x in range(18, 22):
            pixels[y * size + x] = BLACK
    return size, size, pixels


def launcher_title(colour):
    """The launcher's title band, 190 x 16: a coloured bar with a white stripe."""
    width, height = 190, 16
    pixels = []
    for y in range(height):
        for x in range(width):
            pixels.append(WHITE if 7 <= y <= 8 and 8 <= x < width - 8 else colour)
    return width, height, pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    states = {9999: (False, True), 9998: (True, True), 9997: (False, False), 9996: (True, False)}
    for pid, (checked, enabled) in states.items():
        write_png(os.path.join(OUT, "%d.png" % pid), *radio(checked, enabled, False))
        write_png(os.path.join(OUT, "%d-d.png" % pid), *radio(checked, enabled, True))
    for cid in HOT_SPOTS:
        write_png(os.path.join(OUT, "c%d.png" % cid), *cursor(cid))
    write_png(os.path.join(OUT, "9990.png"), *caution_sign())
    write_png(os.path.join(OUT, "181.png"), *launcher_title(ACCENT))
    write_png(os.path.join(OUT, "499.png"), *launcher_title((40, 150, 70, 255)))  # the coating product


if __name__ == "__main__":
    main()
