#!/usr/bin/env python3
"""The document window keeps its picture of a large drawing, by synthetic
input under a window manager, in English and Japanese: once drawn, the menus
opened and closed over it, and a command's window (its dialog or caution)
moved over it and closed with Escape, draw the document no more and leave
the picture as it was; Select All draws it once, with the selection shown. arthost tells each drawing of
the document on its error output (ARTHOST_LOG_DRAWS). Exits 77 (skipped)
without a display, xdotool or xwd.

usage: redraw_window_check.py ARTHOST WORKDIR
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failed, focus, in_document_window, main_in_both_languages, start_arthost  # noqa: E402
from document_window_check import xdo  # noqa: E402
from undo_window_check import canvas, differing, others, trevani_command  # noqa: E402

SEEDS = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10"]
# Places in File > Trevani, counted from its first item (About).
REGISTRATION_MARKS = 9
SHAPES = 4000


def grid(path):
    """Rows of small rectangles over a page: enough art that a drawing counts."""
    cols = 80
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="600pt" height="400pt" viewBox="0 0 600 400">\n')
        for i in range(SHAPES):
            x, y = 10 + (i % cols) * 7, 10 + (i // cols) * 7
            f.write('<rect x="%d" y="%d" width="5" height="5" fill="#%02x6090"/>\n' % (x, y, (i * 37) % 256))
        f.write("</svg>\n")


def draws(log):
    with open(log) as f:
        return f.read().count("arthost: document drawn")


def settled(log, seconds=2.0):
    """The count of drawings once none has come for `seconds`."""
    n = draws(log)
    end = time.time() + 60
    while time.time() < end:
        time.sleep(seconds)
        m = draws(log)
        if m == n:
            return n
        n = m
    raise Failed("the window kept drawing")


def expect(log, wanted, what):
    n = settled(log)
    print("  %s: %d drawings" % (what, n))
    if n != wanted:
        raise Failed("%s: the document was drawn %d times, not %d" % (what, n, wanted))


def expect_picture(window, picture, what):
    d = differing(canvas(window), picture)
    print("  %s: %d pixels differ" % (what, d))
    if d > 20:
        raise Failed("%s: the window does not show the picture it had (%d pixels differ)" % (what, d))


def menus_over(window, times):
    """The File, Edit and View menus opened from the menu bar and closed, `times` each."""
    for _ in range(times):
        for x in (19, 60, 100):
            focus(window)
            xdo("mousemove", "--window", window, str(x), "12", "click", "1")
            time.sleep(0.6)
            xdo("key", "Escape")
            time.sleep(0.4)


def steps(window, log):
    opened = settled(log)
    print("  opened: %d drawings" % opened)
    if opened < 1:
        raise Failed("the document was never drawn")
    picture = canvas(window)

    menus_over(window, 3)
    expect(log, opened, "menus opened and closed")
    expect_picture(window, picture, "menus opened and closed")

    # Select All shows the selection: the document is drawn again, once.
    focus(window)
    xdo("key", "ctrl+a")
    expect(log, opened + 1, "Select All")
    selected = canvas(window)
    if differing(selected, picture) < 200:
        raise Failed("the selection is not shown")

    # A command's window moved over the document window and closed changes
    # nothing (on art this large the command may only caution).
    trevani_command(window, REGISTRATION_MARKS)
    end = time.time() + 30
    dialog = None
    while not dialog and time.time() < end:
        dialog = next(iter(others(window)), None)
        time.sleep(0.3)
    if not dialog:
        raise Failed("the registration marks command showed nothing")
    time.sleep(1)
    for x, y in [(300, 200), (500, 300), (200, 150)]:
        xdo("windowmove", "--sync", dialog, str(x), str(y), check=False)
        time.sleep(0.5)
    focus(dialog)
    xdo("key", "Escape")
    end = time.time() + 30
    while others(window) and time.time() < end:
        time.sleep(0.3)
    if others(window):
        raise Failed("the registration marks window did not close")
    menus_over(window, 1)
    expect(log, opened + 1, "a cancelled command")
    expect_picture(window, selected, "a cancelled command")


def run(arthost, work, language):
    drawing = os.path.join(work, "grid.svg")
    grid(drawing)
    os.environ["ARTHOST_LOG_DRAWS"] = "1"
    name = "redraw-" + language
    host = start_arthost(arthost, work, name, language, [*SEEDS, "--open", drawing])

    def moved_then_steps(window):
        # A window just mapped may be captured black until it moves.
        xdo("windowmove", "--sync", window, "0", "0", check=False)
        steps(window, os.path.join(work, name + ".log"))

    return in_document_window(host, "^grid.svg - ArtHost$", language, moved_then_steps, 60)


if __name__ == "__main__":
    sys.exit(main_in_both_languages(__doc__, run, sys.argv))
