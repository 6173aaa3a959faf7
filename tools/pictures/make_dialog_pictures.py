#!/usr/bin/env python3
"""Draws the pictures the dialogs show beside their texts into
data/plugin-resources/: the product and maker logos (136, 367, 498, 147),
the model pictures of the plot dialog (1-8), the art view's four tools
(arrow, direct selection, zoom, hand), the read-media button, the
launcher's buttons (702-720), the host palette's three plug-in tools (467
start point, 473 cut direction, 568 free registration mark), the plot
parameter dialog's status lamp and
flute directions, the mark section's search patterns, the Z origin and
division-cut illustrations, the test plot's four patterns (504-507).
Each has a dark variant "<n>-d.png" where its lines would vanish on the
dark ground. Run once after a change; the PNGs
are committed. Plain Python, no imaging library."""
import os

from png_out import CLEAR, OUT, canvas, disc, line, polygon, put, rect, text, write_png

ACCENT = (0, 122, 204, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
RED = (210, 40, 40, 255)
GREEN = (40, 160, 70, 255)
AMBER = (235, 160, 20, 255)


class Ink:
    """The colours of one appearance: lines, faint lines, paper, accent."""

    def __init__(self, dark):
        self.dark = dark
        self.line = (215, 215, 215, 255) if dark else (70, 70, 70, 255)
        self.faint = (120, 120, 120, 255) if dark else (175, 175, 175, 255)
        self.paper = (70, 70, 70, 255) if dark else WHITE
        self.accent = (90, 170, 240, 255) if dark else ACCENT


LIGHT_INK, DARK_INK = Ink(False), Ink(True)


def save(pid, w, h, draw, *args):
    """Writes pid in light and dark appearance from draw(px, w, h, ink, *args)."""
    for ink, suffix in ((LIGHT_INK, ""), (DARK_INK, "-d")):
        px = canvas(w, h)
        draw(px, w, h, ink, *args)
        write_png(os.path.join(OUT, "%s%s.png" % (pid, suffix)), w, h, px)


# ---- logos ---------------------------------------------------------------

def blade_mark(px, w, x, y, c):
    """The product's mark, 16 x 16: a blade cutting a curve."""
    disc(px, w, x + 7.5, y + 7.5, 6, 7.5, c)
    polygon(px, w, [(x + 4, y + 2), (x + 12, y + 8), (x + 6, y + 11)], c)


def product_logo(px, w, h, ink, word):
    x = (w - (18 + 6 * len(word) - 1)) // 2
    blade_mark(px, w, x, (h - 16) // 2, ink.accent)
    text(px, w, x + 18, (h - 7) // 2, word, ink.line)


def product_picture(px, w, h, ink, word):
    """The product beside the version text: the mark over the name."""
    blade_mark(px, w, (w - 16) // 2, 0, ink.accent)
    text(px, w, (w - 6 * len(word) + 1) // 2, 17, word, ink.line)


def maker_logo(px, w, h, ink):
    text(px, w, (w - 71) // 2, (h - 14) // 2, "TAVORO", ink.line, 2)


# ---- models --------------------------------------------------------------

def model_picture(px, w, h, ink, kind):
    if kind == "roll":      # a roll cutter on its stand, media coming out
        rect(px, w, 3, 10, 37, 20, ink.line)
        rect(px, w, 5, 12, 35, 14, ink.paper)
        rect(px, w, 8, 20, 10, 34, ink.line)
        rect(px, w, 30, 20, 32, 34, ink.line)
        rect(px, w, 5, 34, 13, 36, ink.line)
        rect(px, w, 27, 34, 35, 36, ink.line)
        rect(px, w, 11, 20, 29, 27, ink.faint)
    else:                   # a flat bed with a gantry across it
        polygon(px, w, [(2, 28), (10, 16), (38, 16), (30, 28)], ink.faint)
        rect(px, w, 2, 28, 31, 31, ink.line)
        line(px, w, 12, 14, 26, 30, ink.line, 3)
        tool = {"bed": ink.accent, "mill": RED, "laser": RED}[kind]
        rect(px, w, 17, 19, 22, 24, tool)
        if kind == "laser":
            line(px, w, 19, 24, 19, 27, tool)
        if kind == "mill":
            line(px, w, 18, 24, 21, 27, tool)


# ---- the art view's tools ------------------------------------------------

def tool_button(px, w, h, ink, tool, state):
    frame = {"normal": ink.faint, "selected": ink.accent, "disabled": ink.faint}[state]
    c = {"normal": ink.line, "selected": ink.accent, "disabled": ink.faint}[state]
    if state == "selected":
        rect(px, w, 1, 1, w - 1, h - 1, ink.paper)
    for x in range(w):
        put(px, w, x, 0, frame)
        put(px, w, x, h - 1, frame)
    for y in range(h):
        put(px, w, 0, y, frame)
        put(px, w, w - 1, y, frame)
    arrow = [(10, 4), (10, 20), (14, 16), (17, 22), (19, 21), (16, 15), (21, 15)]
    if tool == "arrow":
        polygon(px, w, arrow, c)
    elif tool == "direct":
        polygon(px, w, arrow, c)
        polygon(px, w, [(11.5, 7.5), (11.5, 17), (14.5, 14), (17.5, 19.5), (17.8, 19.3), (14.8, 13.8), (18, 13.8)],
                ink.paper if state != "normal" else (255, 255, 255, 255) if not ink.dark else (60, 60, 60, 255))
    elif tool == "zoom":
        disc(px, w, 13, 11, 4.5, 6.5, c)
        line(px, w, 18, 16, 23, 21, c, 3)
    elif tool == "hand":
        rect(px, w, 10, 12, 20, 20, c)                 # palm
        for fx, top in ((10, 7), (13, 5), (16, 5), (19, 7)):
            rect(px, w, fx, top, fx + 2, 13, c)        # fingers
        line(px, w, 9, 15, 6, 11, c, 2)                # thumb
        rect(px, w, 11, 20, 19, 22, c)


def read_media(px, w, h, ink, c):
    """The read-media button: a roll with its sheet and the width arrow."""
    for x in range(w):
        put(px, w, x, 0, c)
        put(px, w, x, h - 1, c)
    for y in range(h):
        put(px, w, 0, y, c)
        put(px, w, w - 1, y, c)
    disc(px, w, 9, 10, 0, 5, c)
    rect(px, w, 9, 5, 33, 7, c)
    rect(px, w, 31, 5, 33, 16, c)
    line(px, w, 6, 22, 33, 22, c)
    for d in (1, 2):
        line(px, w, 6 + d, 22 - d, 6 + d, 22 + d, c)
        line(px, w, 33 - d, 22 - d, 33 - d, 22 + d, c)
    rect(px, w, 6, 19, 7, 26, c)
    rect(px, w, 33, 19, 34, 26, c)


# ---- the plug-in's tools in the host's palette ----------------------------

def palette_tool(px, w, h, ink, kind):
    """A palette tool, 24 x 24: the art it works on in lines, its act in the accent."""
    if kind == "start":       # a closed path with its start point and first direction
        for a, b, c, d in ((5, 6, 19, 6), (19, 6, 19, 19), (19, 19, 5, 19), (5, 19, 5, 6)):
            line(px, w, a, b, c, d, ink.line)
        disc(px, w, 5, 6, 0, 3.2, ink.accent)
        polygon(px, w, [(10, 2.5), (15, 6), (10, 9.5)], ink.accent)
    elif kind == "direction":  # a circle cut one way round
        disc(px, w, 12, 12, 7, 8, ink.line)
        polygon(px, w, [(11, 1), (18, 4.5), (11, 8)], ink.accent)
        polygon(px, w, [(13, 16), (6, 19.5), (13, 23)], ink.accent)
    else:                      # a registration mark placed anywhere: a target with its cross
        disc(px, w, 12, 12, 5, 6, ink.line)
        line(px, w, 12, 2, 12, 22, ink.line)
        line(px, w, 2, 12, 22, 12, ink.line)
        disc(px, w, 12, 12, 0, 2.2, ink.accent)


PALETTE_TOOLS = {467: "start", 473: "direction", 568: "freemark"}


# ---- the launcher --------------------------------------------------------

def launcher(px, w, h, ink, kind):
    """A launcher button, 20 x 20: the command's sign in white on a blue tile."""
    rect(px, w, 1, 1, w - 1, h - 1, ink.accent)
    c = WHITE
    if kind == "about":
        text(px, w, 7, 6, "i", c)
        rect(px, w, 7, 12, 12, 13, c)
    elif kind == "plot":
        polygon(px, w, [(6, 4), (15, 10), (6, 16)], c)
    elif kind == "select":
        polygon(px, w, [(4, 3), (4, 14), (7, 11), (9, 16), (11, 15), (9, 10), (13, 10)], c)
        polygon(px, w, [(12, 11), (17, 14), (12, 17)], c)
    elif kind == "setup":
        disc(px, w, 10, 10, 2, 4.5, c)
        for a, b in ((10, 3), (10, 17), (3, 10), (17, 10), (5, 5), (15, 15), (5, 15), (15, 5)):
            line(px, w, 10, 10, a, b, c, 2)
        disc(px, w, 10, 10, 0, 1.5, ink.accent)
    elif kind == "recognise":
        disc(px, w, 10, 10, 4, 5, c)
        line(px, w, 10, 2, 10, 18, c)
        line(px, w, 2, 10, 18, 10, c)
    elif kind == "trapping":
        rect(px, w, 3, 4, 12, 13, c)
        rect(px, w, 8, 8, 17, 17, c)
        rect(px, w, 9, 9, 16, 16, ink.accent)
    elif kind == "frame":
        for x in range(3, 17, 3):
            rect(px, w, x, 3, x + 2, 4, c)
            rect(px, w, x, 16, x + 2, 17, c)
        for y in range(3, 17, 3):
            rect(px, w, 3, y, 4, y + 2, c)
            rect(px, w, 16, y, 17, y + 2, c)
    elif kind == "join":
        line(px, w, 3, 15, 9, 9, c, 2)
        line(px, w, 11, 9, 17, 4, c, 2)
        disc(px, w, 10, 9, 0, 2, c)
    elif kind == "marks":
        for (x, y, dx, dy) in ((3, 3, 1, 1), (16, 3, -1, 1), (3, 16, 1, -1), (16, 16, -1, -1)):
            line(px, w, x, y, x + 5 * dx, y, c, 2)
            line(px, w, x, y, x, y + 5 * dy, c, 2)
    elif kind == "layer":
        for k, y in enumerate((13, 9, 5)):
            polygon(px, w, [(3, y), (10, y - 3), (17, y), (10, y + 3)], c if k != 1 else (180, 215, 240, 255))
    elif kind == "weed":
        rect(px, w, 3, 3, 17, 17, c)
        rect(px, w, 5, 5, 15, 15, ink.accent)
        polygon(px, w, [(7, 7), (13, 7), (10, 13)], c)
    elif kind == "shadow":
        rect(px, w, 7, 7, 17, 17, (120, 170, 210, 255))
        rect(px, w, 3, 3, 13, 13, c)
    elif kind == "import":
        rect(px, w, 9, 3, 17, 17, c)
        line(px, w, 2, 10, 11, 10, (255, 220, 90, 255), 2)
        polygon(px, w, [(9, 6), (14, 10.5), (9, 15)], (255, 220, 90, 255))
    elif kind == "output":
        rect(px, w, 3, 3, 11, 17, c)
        line(px, w, 9, 10, 15, 10, (255, 220, 90, 255), 2)
        polygon(px, w, [(14, 6), (19, 10.5), (14, 15)], (255, 220, 90, 255))
    elif kind == "trace":
        for x in range(3, 17):
            y = 10 + int(round(5 * __import__("math").sin((x - 3) / 13 * 6.28)))
            rect(px, w, x, y, x + 1, y + 2, c)
        polygon(px, w, [(13, 2), (17, 6), (16, 7), (12, 3)], c)
    elif kind == "lumivex":
        polygon(px, w, [(3, 6), (8, 6), (9, 8), (17, 8), (17, 16), (3, 16)], c)
        polygon(px, w, [(8, 10), (12, 10), (12, 8.5), (15, 12), (12, 15.5), (12, 14), (8, 14)], ink.accent)
    elif kind == "laser":
        rect(px, w, 6, 2, 14, 8, c)
        line(px, w, 10, 8, 10, 15, RED, 2)
        rect(px, w, 4, 16, 16, 18, c)
    elif kind == "tocutlayer":
        polygon(px, w, [(3, 14), (10, 11), (17, 14), (10, 17)], c)
        line(px, w, 10, 2, 10, 9, c, 2)
        polygon(px, w, [(6, 7), (14, 7), (10, 11)], c)
    elif kind == "preset":
        for y in (4, 9, 14):
            rect(px, w, 3, y, 5, y + 2, c)
            rect(px, w, 7, y, 17, y + 2, c)


LAUNCHER = {2: "about", 3: "plot", 4: "select", 5: "setup", 6: "recognise", 7: "trapping", 8: "frame",
            9: "join", 10: "marks", 11: "layer", 12: "weed", 13: "shadow", 14: "import", 15: "output",
            16: "trace", 17: "lumivex", 18: "laser", 19: "tocutlayer", 20: "preset"}


# ---- the plot parameter dialog -------------------------------------------

def status_lamp(px, w, h, ink, colour, sign):
    """The flat bed's status: a bed outline with a lamp of the state's colour."""
    rect(px, w, 4, 44, 46, 62, ink.faint)
    rect(px, w, 6, 46, 44, 60, ink.paper)
    rect(px, w, 4, 62, 8, 68, ink.line)
    rect(px, w, 42, 62, 46, 68, ink.line)
    disc(px, w, 25, 20, 0, 14, colour)
    disc(px, w, 25, 20, 14, 15.5, ink.line)
    if sign:
        text(px, w, 23, 17, sign, WHITE)


def flute(px, w, h, ink, vertical, enabled):
    """Corrugated board seen from above: flutes as waves across the board."""
    c = ink.line if enabled else ink.faint
    import math
    rect(px, w, 4, 4, 32, 32, ink.paper)
    for k in range(4):
        for t in range(4, 32):
            off = int(round(2 * math.sin(t / 2.0)))
            a, b = 7 + 7 * k + off, t
            if vertical:
                put(px, w, a, b, c)
                put(px, w, a + 1, b, c)
            else:
                put(px, w, b, a, c)
                put(px, w, b, a + 1, c)


# ---- the mark section's search patterns ----------------------------------

def search_pattern(px, w, h, ink, corners):
    """Which mark corners the search visits: corner marks, visited ones in the accent."""
    places = {"tl": (20, 2, 1, 1), "tr": (41, 2, -1, 1), "bl": (20, 15, 1, -1), "br": (41, 15, -1, -1)}
    for name, (x, y, dx, dy) in places.items():
        c = ink.accent if name in corners else ink.faint
        line(px, w, x, y, x + 5 * dx, y, c, 2)
        line(px, w, x, y, x, y + 5 * dy, c, 2)


SEARCH = {300: "tl tr bl br", 301: "tl tr", 302: "tl br", 303: "tl tr bl", 304: "tl tr bl br", 305: "tl bl", 306: "tl",
          410: "tl tr bl", 411: "tl tr bl br", 430: "tr", 431: "tr bl br", 414: "tl", 471: "tr", 472: "tr br", 501: "tl",
          502: "tl tr", 503: "tl tr bl br", 580: "tl tr br", 590: "bl br", 591: "tr br"}


def teaching(px, w, h, ink, n):
    rect(px, w, 1, 1, w - 1, h - 1, ink.faint)
    rect(px, w, 2, 2, w - 2, h - 2, ink.paper)
    for k, (x, y) in enumerate(((4, 3), (w - 8, 3), (4, h - 7), (w - 8, h - 7))):
        rect(px, w, x, y, x + 4, y + 4, RED if k <= n % 4 else ink.faint)


def z_origin(px, w, h, ink, work):
    """Where Z is zero: on the work's top or on the felt under it."""
    rect(px, w, 10, 44, 128, 52, ink.faint)            # felt
    rect(px, w, 30, 32, 108, 44, ink.paper)            # work
    for x in range(30, 108):
        put(px, w, x, 32, ink.line)
    rect(px, w, 64, 6, 74, 24, ink.line)              # tool
    polygon(px, w, [(64, 24), (74, 24), (69, 30)], ink.line)
    y = 32 if work else 44
    line(px, w, 4, y, 134, y, RED)
    polygon(px, w, [(120, y - 5), (128, y - 5), (124, y)], RED)


def division(px, w, h, ink):
    """A long sheet cut in divisions along its length with the cross cuts."""
    rect(px, w, 20, 40, 180, 160, ink.paper)
    for x in (20, 179):
        line(px, w, x, 40, x, 160, ink.line)
    for y in (40, 159):
        line(px, w, 20, y, 179, y, ink.line)
    for x in (73, 126):
        for y in range(40, 160, 6):
            line(px, w, x, y, x, y + 3, RED)
    line(px, w, 20, 176, 73, 176, ink.accent)
    polygon(px, w, [(20, 176), (26, 172), (26, 180)], ink.accent)
    polygon(px, w, [(73, 176), (67, 172), (67, 180)], ink.accent)


def size_sign(px, w, h, ink, vertical):
    """Width or height: a double arrow between two bars, small enough for the
    9 x 9 markers beside the fields."""
    c = ink.line
    n = (h if vertical else w) - 1
    for k in range(n + 1):
        put(px, w, w // 2 if vertical else k, k if vertical else h // 2, c)
    for k in range(w if vertical else h):
        for end in (0, n):
            put(px, w, k if vertical else end, end if vertical else k, c)
    for d in (1, 2):
        for end, sign in ((1, 1), (n - 1, -1)):
            for s in (-1, 1):
                e = end + sign * (d - 1)
                if vertical:
                    put(px, w, w // 2 + s * (d - 1), e + sign, c)
                else:
                    put(px, w, e + sign, h // 2 + s * (d - 1), c)


def arrow_head(px, w, x, y, dx, dy, c):
    """A filled head at (x, y) pointing along (dx, dy), one of the four axes."""
    if dx:
        polygon(px, w, [(x + 1, y + 0.5), (x - 7 * dx + 1, y - 4.5), (x - 7 * dx + 1, y + 5.5)], c)
    else:
        polygon(px, w, [(x + 0.5, y + 1), (x - 4.5, y - 7 * dy + 1), (x + 5.5, y - 7 * dy + 1)], c)


def test_pattern(px, w, h, ink, fill, along_x):
    """The test plot on the sheet: two strokes in opposite senses a pitch
    apart, or a rectangle filled with strokes; the origin in red."""
    rect(px, w, 10, 10, 180, 180, ink.paper)
    for x in (10, 179):
        line(px, w, x, 10, x, 179, ink.faint)
    for y in (10, 179):
        line(px, w, 10, y, 179, y, ink.faint)
    if fill:
        for x in (40, 150):
            line(px, w, x, 40, x, 150, ink.line)
        for y in (40, 150):
            line(px, w, 40, y, 150, y, ink.line)
        for k in range(48, 146, 9):
            if along_x:
                line(px, w, 46, k, 144, k, ink.accent, 3)
            else:
                line(px, w, k, 46, k, 144, ink.accent, 3)
        disc(px, w, 40, 150, 0, 4, RED)
    elif along_x:
        line(px, w, 40, 120, 144, 120, ink.accent, 3)
        arrow_head(px, w, 150, 120, 1, 0, ink.accent)
        line(px, w, 46, 90, 150, 90, ink.accent, 3)
        arrow_head(px, w, 40, 90, -1, 0, ink.accent)
        line(px, w, 26, 90, 26, 120, ink.line)
        for y in (90, 120):
            line(px, w, 22, y, 30, y, ink.line)
        disc(px, w, 40, 120, 0, 4, RED)
    else:
        line(px, w, 70, 150, 70, 46, ink.accent, 3)
        arrow_head(px, w, 70, 40, 0, -1, ink.accent)
        line(px, w, 100, 40, 100, 144, ink.accent, 3)
        arrow_head(px, w, 100, 150, 0, 1, ink.accent)
        line(px, w, 70, 164, 100, 164, ink.line)
        for x in (70, 100):
            line(px, w, x, 160, x, 168, ink.line)
        disc(px, w, 70, 150, 0, 4, RED)


def communication(px, w, h, ink, c):
    """The communication setup: a plug on its cable."""
    rect(px, w, 9, 9, 19, 17, c)
    rect(px, w, 11, 5, 13, 9, c)
    rect(px, w, 15, 5, 17, 9, c)
    line(px, w, 14, 17, 14, 21, c, 2)
    line(px, w, 14, 21, 22, 23, c, 2)


def main():
    os.makedirs(OUT, exist_ok=True)
    save(136, 64, 20, product_logo, "TREVANI")
    save(497, 64, 20, product_logo, "GLAZVIK")
    save(367, 44, 25, product_picture, "TREVANI")
    save(498, 44, 25, product_picture, "GLAZVIK")
    save(147, 109, 20, maker_logo)
    for icon, kind in ((1, "roll"), (2, "roll"), (4, "roll"), (5, "bed"), (6, "mill"), (7, "bed"),
                       (8, "laser")):
        save(icon, 40, 40, model_picture, kind)
    for tool, (normal, selected, disabled) in (("arrow", (161, 160, 226)), ("direct", (209, 208, 225)),
                                               ("zoom", (163, 162, None)), ("hand", (165, 164, None))):
        for pid, state in ((normal, "normal"), (selected, "selected"), (disabled, "disabled")):
            if pid is not None:
                save(pid, 30, 26, tool_button, tool, state)
    save(339, 40, 32, lambda px, w, h, ink: read_media(px, w, h, ink, ink.line))
    save(340, 40, 32, lambda px, w, h, ink: read_media(px, w, h, ink, ink.accent))
    save(341, 40, 32, lambda px, w, h, ink: read_media(px, w, h, ink, ink.faint))
    for pid, kind in PALETTE_TOOLS.items():
        save(pid, 24, 24, palette_tool, kind)
    for button, kind in LAUNCHER.items():
        save(700 + button, 20, 20, launcher, kind)
    for pid, colour, sign in ((585, (150, 150, 150, 255), "?"), (584, GREEN, ""), (581, AMBER, ""),
                              (582, RED, ""), (586, ACCENT, "")):
        save(pid, 50, 70, status_lamp, colour, sign)
    for pid, vertical, enabled in ((609, True, True), (610, False, True), (611, True, False), (612, False, False)):
        save(pid, 36, 36, flute, vertical, enabled)
    for pid, corners in SEARCH.items():
        save(pid, 62, 18, search_pattern, corners.split())
    for n in range(8):
        save(600 + n, 62, 18, teaching, n)
    save(574, 138, 66, z_origin, True)
    save(575, 138, 66, z_origin, False)
    save(508, 200, 200, division)
    for pid, fill, along_x in ((504, False, True), (505, False, False), (506, True, True), (507, True, False)):
        save(pid, 190, 190, test_pattern, fill, along_x)
    save(145, 9, 9, size_sign, False)
    save(146, 9, 9, size_sign, True)
    save(130, 13, 7, size_sign, False)
    save(131, 7, 13, size_sign, True)
    save(453, 30, 28, lambda px, w, h, ink: communication(px, w, h, ink, ink.line))
    save(452, 30, 28, lambda px, w, h, ink: communication(px, w, h, ink, ink.accent))


if __name__ == "__main__":
    main()
