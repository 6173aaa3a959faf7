#!/usr/bin/env python3
"""Draws the editor tabs' pictures as SVG and renders them to PNG with
rsvg-convert into app/View/qml/images/. Run again after changing a picture."""
import os
import subprocess
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "View", "qml", "images")
INK, GREY, MARK, HI = "#333333", "#B4B4B4", "#1F1F1F", "#D9363E"


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 100 100">{body}</svg>')


def save(name, size, body):
    src = os.path.join(OUT, name + ".svg")
    with open(src, "w") as f:
        f.write(svg(size, body))
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                    os.path.join(OUT, name + ".png"), src], check=True)
    os.remove(src)


def both(name, size, draw):
    save(name, size, draw(INK, MARK, HI))
    save(name + "_disabled", size, draw(GREY, GREY, GREY))


def letter(ink, transform):
    return (f'<rect x="18" y="18" width="64" height="64" fill="white" stroke="{ink}" stroke-width="3"/>'
            f'<g transform="{transform}"><path d="M40 72 V30 H62 M40 50 H57" fill="none" '
            f'stroke="{ink}" stroke-width="6" stroke-linecap="round"/></g>')


def rotation(k):
    return lambda ink, mark, hi: letter(ink, f"rotate({90 * k} 50 50)")


def mirror(on):
    t = "translate(100 0) scale(-1 1)" if on else ""
    return lambda ink, mark, hi: letter(ink, t) + (
        f'<path d="M50 8 V92" stroke="{hi}" stroke-width="2" stroke-dasharray="5 4"/>' if on else "")


def corner_mark(x, y, dx, dy, colour, w=3):
    return (f'<path d="M{x} {y + 14 * dy} V{y} H{x + 14 * dx}" fill="none" stroke="{colour}" '
            f'stroke-width="{w}"/>')


def sheet_marks(x0, y0, x1, y1, colours, w=3):
    tl, tr, bl, br = colours
    return (corner_mark(x0, y0, 1, 1, tl, w) + corner_mark(x1, y0, -1, 1, tr, w) +
            corner_mark(x0, y1, 1, -1, bl, w) + corner_mark(x1, y1, -1, -1, br, w))


def copy_multi(ink, mark, hi):
    body = ""
    for x in (10, 54):
        for y in (10, 54):
            body += f'<circle cx="{x + 18}" cy="{y + 18}" r="9" fill="none" stroke="{ink}" stroke-width="3"/>'
            body += sheet_marks(x, y, x + 36, y + 36, [mark] * 4, 2.5)
    return body


def copy_hazai(ink, mark, hi):
    body = sheet_marks(8, 8, 92, 92, [mark] * 4)
    for x in (30, 70):
        for y in (30, 70):
            body += f'<circle cx="{x}" cy="{y}" r="12" fill="none" stroke="{ink}" stroke-width="3"/>'
    return body


def copy_full(ink, mark, hi):
    body = sheet_marks(8, 8, 92, 92, [mark] * 4)
    for x in (24, 50, 76):
        for y in (24, 50, 76):
            body += f'<circle cx="{x}" cy="{y}" r="9" fill="none" stroke="{ink}" stroke-width="3"/>'
    return body


# Which corners (TL, TR, BL, BR) a search reads, by position; each picker
# starts from its own origin corner.
POSITIONS = {"1": [0], "2A": [0, 1], "2B": [0, 2], "3": [0, 1, 2], "4": [0, 1, 2, 3]}
ORIGINS = {0: 2, 1: 3, 2: 0, 3: 2, 4: 1, 5: 2}   # picker -> origin corner
SWAP = {2: {0: 2, 1: 3, 2: 0, 3: 1}, 3: {0: 3, 1: 2, 2: 1, 3: 0}, 1: {0: 1, 1: 0, 2: 3, 3: 2}, 0: {0: 0, 1: 1, 2: 2, 3: 3}}


def search(picker, position):
    def draw(ink, mark, hi):
        origin = ORIGINS[picker]
        read = {SWAP[origin][c] for c in POSITIONS[position]}
        colours = [hi if c in read else GREY for c in range(4)]
        body = f'<rect x="10" y="10" width="80" height="80" fill="white" stroke="{ink}" stroke-width="2"/>'
        body += sheet_marks(14, 14, 86, 86, colours, 5)
        body += (f'<text x="50" y="60" font-family="DejaVu Sans" font-size="26" font-weight="bold" '
                 f'text-anchor="middle" fill="{ink}">{position}</text>')
        return body
    return draw


def code_print(ink, mark, hi):
    body = sheet_marks(8, 8, 92, 92, [mark] * 4)
    for i, w in enumerate([3, 1.5, 4, 2, 1.5, 3, 2, 4, 1.5]):
        body += f'<rect x="{28 + i * 5}" y="38" width="{w}" height="24" fill="{ink}"/>'
    return body


def edge(kind):
    def draw(ink, mark, hi):
        body = f'<path d="M15 20 V85 H85" fill="none" stroke="{ink}" stroke-width="3"/>'
        arrow_x = f'<path d="M22 72 H75 M67 65 L75 72 L67 79" fill="none" stroke="{hi}" stroke-width="5"/>'
        arrow_y = f'<path d="M28 78 V25 M21 33 L28 25 L35 33" fill="none" stroke="{hi}" stroke-width="5"/>'
        dot = f'<circle cx="15" cy="85" r="9" fill="{hi}"/>'
        return body + {"xy": arrow_x + arrow_y, "x": arrow_x, "y": arrow_y, "corner": dot}[kind]
    return draw


def long_cut(ink, mark, hi):
    body = f'<rect x="6" y="30" width="88" height="40" fill="white" stroke="{ink}" stroke-width="2"/>'
    for x in (35, 64):
        body += f'<path d="M{x} 26 V74" stroke="{hi}" stroke-width="2.5" stroke-dasharray="4 3"/>'
    body += f'<path d="M6 82 H35 M6 78 V86 M35 78 V86" stroke="{ink}" stroke-width="1.5"/>'
    body += f'<path d="M14 40 q8 20 16 0 M44 40 q8 20 16 0 M72 40 q8 20 16 0" fill="none" stroke="{ink}" stroke-width="2"/>'
    return body


def main():
    os.makedirs(OUT, exist_ok=True)
    for k in range(4):
        both(f"layout_rotate{k}", 70, rotation(k))
    for on in (0, 1):
        both(f"layout_mirror{on}", 70, mirror(on))
    save("tombo_copy_multi", 50, copy_multi(INK, MARK, HI))
    save("tombo_copy_hazai", 50, copy_hazai(INK, MARK, HI))
    save("tombo_copy_full", 50, copy_full(INK, MARK, HI))
    offered = {0: ["1", "2A", "2B", "3", "4"], 1: ["1", "2A", "4"], 2: ["1", "2A", "4"],
               3: ["1", "2B", "4"], 4: ["1", "2A", "4"], 5: ["1", "2A", "3"]}
    for picker, positions in offered.items():
        for p in positions:
            save(f"tombo_search{picker}_{p}", 50, search(picker, p)(INK, MARK, HI))
    both("tombo_codeprint", 80, code_print)
    for kind in ("xy", "x", "y", "corner"):
        both(f"output_edge_{kind}", 50, edge(kind))
    both("output_longcut", 150, long_cut)


if __name__ == "__main__":
    sys.exit(main())
