#!/usr/bin/env python3
"""Draws the tool setup dialog's pictures into data/plugin-resources/: the
pass buttons (+ and -), the help button, the milling Z origins, the four
divide-cut orders, the six V-cut notes and the two perforation lines. Run
once after a change; the PNGs are committed. Plain Python, no imaging
library."""
import os

from png_out import CLEAR, canvas, save as write_png  # noqa: E402

ACCENT = (0, 122, 204, 255)
GREY = (110, 110, 110, 255)
LIGHT = (200, 200, 200, 255)
WHITE = (255, 255, 255, 255)
DARK = (40, 40, 40, 255)
RED = (200, 40, 40, 255)


def rect(px, w, x0, y0, x1, y1, c):
    for y in range(max(0, y0), y1):
        for x in range(max(0, x0), x1):
            if 0 <= y * w + x < len(px):
                px[y * w + x] = c


def line(px, w, x0, y0, x1, y1, c, t=1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        rect(px, w, x - t // 2, y - t // 2, x - t // 2 + t, y - t // 2 + t, c)


def arrow(px, w, x0, y, x1, c):
    line(px, w, x0, y, x1, y, c, 2)
    d = 1 if x1 > x0 else -1
    for k in range(6):
        rect(px, w, x1 - d * k, y - k, x1 - d * k + 1, y + k + 1, c)


def button(pid, sign):
    w = h = 18
    px = canvas(w, h, WHITE, GREY)
    rect(px, w, 4, 8, 14, 10, DARK)
    if sign == "+":
        rect(px, w, 8, 4, 10, 14, DARK)
    write_png(pid, w, h, px)


def help_button(pid, fill):
    w = h = 18
    px = canvas(w, h, CLEAR)
    for y in range(h):
        for x in range(w):
            if (x - 8.5) ** 2 + (y - 8.5) ** 2 <= 72:
                px[y * w + x] = fill
    # A question mark.
    for (x, y) in [(7, 4), (8, 4), (9, 4), (10, 5), (10, 6), (9, 7), (8, 8), (8, 9), (8, 10)]:
        rect(px, w, x, y, x + 2, y + 2, WHITE)
    rect(px, w, 8, 13, 10, 15, WHITE)
    write_png(pid, w, h, px)


def z_origin(pid, top):
    w, h = 160, 119
    px = canvas(w, h, WHITE, LIGHT)
    rect(px, w, 20, 80, 140, 100, GREY)           # table
    rect(px, w, 30, 60, 130, 80, LIGHT)           # work
    rect(px, w, 74, 15, 86, 55, DARK)             # tool
    y = 60 if top else 80
    line(px, w, 10, y, 150, y, RED, 2)
    write_png(pid, w, h, px)


def divide_cut(pid, outward, from_end):
    w, h = 175, 102
    px = canvas(w, h, WHITE, LIGHT)
    rect(px, w, 15, 45, 160, 57, LIGHT)           # the material's edge
    line(px, w, 15, 51, 160, 51, DARK, 2)         # the cut line
    mid = 87
    if outward:
        arrow(px, w, mid, 30, mid - 50, ACCENT)
        arrow(px, w, mid, 72, mid + 50, ACCENT)
    else:
        arrow(px, w, mid - 60, 30, mid - 8, ACCENT)
        arrow(px, w, mid + 60, 72, mid + 8, ACCENT)
    x = 150 if from_end else 25
    rect(px, w, x - 4, 40, x + 4, 62, RED)
    write_png(pid, w, h, px)


def v_cut(pid, blades, above):
    w, h = 175, 102
    px = canvas(w, h, WHITE, LIGHT)
    rect(px, w, 15, 55, 160, 90, LIGHT)           # the board
    base = 55 if above else 70
    for k in range(blades):
        cx = 87 + (k - (blades - 1) / 2) * 34
        line(px, w, int(cx - 14), 55, int(cx), base + 18, DARK, 2)
        line(px, w, int(cx + 14), 55, int(cx), base + 18, DARK, 2)
    line(px, w, 10, 55, 165, 55, RED if not above else GREY, 1)
    write_png(pid, w, h, px)


def perforation(pid, dash_dot):
    w, h = 102, 20
    px = canvas(w, h, WHITE, LIGHT)
    x = 4
    while x < w - 4:
        rect(px, w, x, 9, min(x + 14, w - 4), 11, DARK)
        x += 20
        if dash_dot and x < w - 6:
            rect(px, w, x - 4, 9, x - 2, 11, DARK)
    write_png(pid, w, h, px)


if __name__ == "__main__":
    button(415, "+")
    button(416, "-")
    help_button(468, ACCENT)
    help_button(469, DARK)
    z_origin(429, True)
    z_origin(669, False)
    divide_cut(463, True, True)
    divide_cut(464, True, False)
    divide_cut(465, False, True)
    divide_cut(466, False, False)
    v_cut(594, 1, True)
    v_cut(595, 1, False)
    v_cut(596, 2, True)
    v_cut(597, 2, False)
    v_cut(598, 3, True)
    v_cut(599, 3, False)
    perforation(613, False)
    perforation(614, True)
