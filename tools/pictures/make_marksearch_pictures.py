#!/usr/bin/env python3
"""Draws the pictures of the mark-search dialogs into data/plugin-resources/:
the artwork between the teaching-point check boxes (608) and the
edge-detection processing patterns 1 to 4 (576, 578, 577, 579: the sensor's
passes over the medium's corner, with as many dots as the pattern's number).
The free-mark tool's palette picture (568) is drawn with the other tools' in
make_dialog_pictures.py. Light and dark like make_dialog_pictures.py.
Run once after a change; the PNGs are committed."""
from make_dialog_pictures import RED, save
from png_out import disc, line, rect


def teaching_artwork(px, w, h, ink):
    """A sheet with artwork and a corner mark at each corner."""
    rect(px, w, 4, 4, w - 4, h - 4, ink.faint)
    rect(px, w, 5, 5, w - 5, h - 5, ink.paper)
    rect(px, w, 30, 32, 70, 68, ink.faint)
    for (x, y, dx, dy) in ((14, 14, 1, 1), (w - 15, 14, -1, 1), (14, h - 15, 1, -1), (w - 15, h - 15, -1, -1)):
        line(px, w, x, y, x + 12 * dx, y, ink.line, 2)
        line(px, w, x, y, x, y + 12 * dy, ink.line, 2)


def edge_pattern(px, w, h, ink, n):
    """The medium's right-bottom corner and the sensor's passes of pattern n."""
    rect(px, w, 2, 2, 28, 28, ink.faint)
    rect(px, w, 3, 3, 27, 27, ink.paper)
    passes = {1: [((8, 22), (27, 22))], 2: [((22, 8), (22, 27))],
              3: [((8, 22), (27, 22)), ((22, 8), (22, 27))], 4: [((10, 10), (27, 27))]}
    for (a, b) in passes[n]:
        line(px, w, a[0], a[1], b[0], b[1], ink.accent, 2)
    disc(px, w, 27, 27, 0, 2, RED)
    for k in range(n):
        rect(px, w, 31, 3 + 5 * k, 34, 6 + 5 * k, ink.line)


def main():
    save(608, 100, 100, teaching_artwork)
    for pid, n in ((576, 1), (578, 2), (577, 3), (579, 4)):
        save(pid, 36, 36, edge_pattern, n)


if __name__ == "__main__":
    main()
