#!/usr/bin/env python3
"""Move to Cut Layer in the document window as a person uses it, by synthetic
input on the test display with a window manager, in English and Japanese:
the command cautions first, in a window of its own with a do-not-show-again
box; once agreed to with the box ticked, the moved rectangle is still shown
and still selected, and the saved drawing holds it on a cut layer named in
the language; the next run moves without asking. The pictures of the
caution and of the window after the move are left in the work folder. Exits 77 (skipped) without a display, xdotool or
xwd.

usage: cut_layer_window_check.py ARTHOST WORKDIR
"""
import os
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failed, focus, in_document_window, main_in_both_languages, start_arthost  # noqa: E402
from document_window_check import grab, xdo  # noqa: E402
from undo_window_check import CARD, SEEDS, canvas, differing, key, others, trevani_command  # noqa: E402

# Move to Cut Layer's place in File > Trevani, counted from its first item (About).
MOVE_TO_CUT_LAYER = 18
# The cut layer's name as the saved drawing holds it, before its number.
LAYER = {"en": "Cut Layer ", "ja": "\u30ab\u30c3\u30c8\u30ec\u30a4\u30e4\u30fc "}
# The do-not-show-again box in the caution window (its layout at scale 1).
BOX = (86, 132)


def save_png(window, path):
    width, height, rows = grab(window)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = zlib.compress(b"".join(b"\0" + bytes(r) for r in rows), 6)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def caution(window, seconds):
    """The window the command opened within that time, or None."""
    end = time.time() + seconds
    while time.time() < end:
        shown = others(window)
        if shown:
            time.sleep(1)
            return shown[-1]
        time.sleep(0.3)
    return None


def saved_layers(window, drawing):
    key(window, "ctrl+s")
    with open(drawing, encoding="utf-8") as f:
        return f.read()


def steps(window, work, language, drawing):
    geometry = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", window).splitlines())
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    time.sleep(2)
    # A click in the middle of the page selects the rectangle.
    xdo("mousemove", "--window", window, str(200 + (width - 200) // 2), str(height // 2), "click", "1")
    time.sleep(1.5)
    selected = canvas(window)

    trevani_command(window, MOVE_TO_CUT_LAYER)
    asked = caution(window, 20)
    if not asked:
        raise Failed("Move to Cut Layer moved without a caution")
    save_png(asked, os.path.join(work, "cut-layer-caution-%s.png" % language))
    focus(asked)
    xdo("mousemove", "--window", asked, str(BOX[0]), str(BOX[1]), "click", "1")
    time.sleep(0.5)
    xdo("key", "Return")
    time.sleep(2)
    if others(window):
        raise Failed("the caution is still open")
    save_png(window, os.path.join(work, "cut-layer-moved-%s.png" % language))
    d = differing(canvas(window), selected)
    print("  moved: %d pixels differ from the selected rectangle" % d)
    if d > 20:
        raise Failed("the moved rectangle is not shown selected as before (%d pixels differ)" % d)
    text = saved_layers(window, drawing)
    first = 'inkscape:label="%s1"' % LAYER[language]
    at = text.find(first)
    if at < 0 or "<path" not in text[at:text.find("</g>", at)]:
        raise Failed("the saved drawing has no %s holding the rectangle" % first)

    trevani_command(window, MOVE_TO_CUT_LAYER)
    asked = caution(window, 4)
    if asked:
        raise Failed("the caution came again after its box was ticked")
    text = saved_layers(window, drawing)
    if 'inkscape:label="%s2"' % LAYER[language] not in text:
        raise Failed("the second run made no second cut layer")
    d = differing(canvas(window), selected)
    print("  moved again: %d pixels differ" % d)
    if d > 20:
        raise Failed("the rectangle moved again is not shown selected as before")


def run(arthost, work, language):
    drawing = os.path.join(work, "card-%s.svg" % language)
    with open(drawing, "w") as f:
        f.write(CARD)
    host = start_arthost(arthost, work, "cut-layer-" + language, language, [*SEEDS, "--open", drawing])
    return in_document_window(host, os.path.basename(drawing) + " - ArtHost", language, lambda window: steps(window, work, language, drawing))


if __name__ == "__main__":
    sys.exit(main_in_both_languages(__doc__, run, sys.argv))
