#!/usr/bin/env python3
"""Draws the numbers the art view puts in the separated mark area to be cut
(pictures 401 to 405: the digits 1 to 5, red on a white disc) into
data/plugin-resources/. Run once after a change; the PNGs are committed."""
import os

from png_out import CLEAR, save  # noqa: E402

RED = (220, 0, 0, 255)
WHITE = (255, 255, 255, 255)

# 5 x 7 digits, one string a row.
DIGITS = {
    1: ("..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."),
    2: (".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    3: ("####.", "....#", "....#", ".###.", "....#", "....#", "####."),
    4: ("...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."),
    5: ("#####", "#....", "####.", "....#", "....#", "#...#", ".###."),
}


def main():
    size, scale = 32, 3
    for n, rows in DIGITS.items():
        px = [CLEAR] * (size * size)
        c = (size - 1) / 2
        for y in range(size):
            for x in range(size):
                r = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
                if r <= c:
                    px[y * size + x] = RED if r > c - 2 else WHITE
        x0, y0 = (size - 5 * scale) // 2, (size - 7 * scale) // 2
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            px[(y0 + j * scale + dy) * size + x0 + i * scale + dx] = RED
        save(400 + n, size, size, px)


if __name__ == "__main__":
    main()
