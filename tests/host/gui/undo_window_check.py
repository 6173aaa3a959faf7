#!/usr/bin/env python3
"""Undo, Redo, saving and closing in the document window as a person uses
them, by synthetic input on the test display with a window manager, in
English and Japanese: Shadow, then Remove Shadow, then Undo twice gives the
drawing as opened; Redo brings the steps back in order; Undo after a save
marks the document changed ("*" in the title) and Redo back to what was
saved unmarks it; closing the changed document asks, and once answered the
host ends. Exits 77 (skipped) without a display, xdotool or xwd.

usage: undo_window_check.py ARTHOST WORKDIR
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failed, focus, in_document_window, main_in_both_languages, start_arthost  # noqa: E402
from document_window_check import grab, xdo  # noqa: E402

SEEDS = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10"]
CARD = ('<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="300pt" viewBox="0 0 400 300">'
        '<rect x="100" y="80" width="200" height="140" fill="#e03030"/></svg>\n')
# Places in File > Trevani, counted from its first item (About).
SHADOW, REMOVE_SHADOW = 13, 14


def others(window):
    """The host's other windows shown (found by the process: xdotool matches
    no Japanese title)."""
    pid = xdo("getwindowpid", window, check=False)
    return [w for w in xdo("search", "--onlyvisible", "--pid", pid, check=False).split() if w != window]


def trevani_command(window, downs):
    """File > Trevani > the item `downs` below About, by the keyboard once the
    File menu is open (Open, Open Recent, Save, Save As, Trevani)."""
    focus(window)
    xdo("mousemove", "--window", window, "19", "12", "click", "1")
    time.sleep(1)
    for key in ["Down"] * 5 + ["Right"] + ["Down"] * downs + ["Return"]:
        xdo("key", key)
        time.sleep(0.15)


def answer_dialog(window, what):
    """The command's dialog, answered by Return."""
    end = time.time() + 20
    while time.time() < end:
        shown = others(window)
        if shown:
            time.sleep(1)
            focus(shown[-1])
            xdo("key", "Return")
            time.sleep(1)
            return
        time.sleep(0.3)
    raise Failed("the %s dialog did not open" % what)


def key(window, keys):
    focus(window)
    xdo("key", keys)
    time.sleep(1.5)


def title(window):
    return xdo("getwindowname", window, check=False)


def canvas(window):
    """The window's pixels right of the tool palette and below the menu bar."""
    width, height, rows = grab(window)
    return [row[3 * 60:] for row in rows[40:height - 30]]


def differing(a, b):
    if len(a) != len(b):
        return max(len(a), len(b))
    n = 0
    for ra, rb in zip(a, b):
        if ra != rb:
            n += sum(1 for i in range(0, min(len(ra), len(rb)), 3) if ra[i:i + 3] != rb[i:i + 3])
    return n


def expect_same(window, expected, what):
    now = canvas(window)
    d = differing(now, expected)
    print("  %s: %d pixels differ" % (what, d))
    if d > 20:
        raise Failed("%s: the window does not show it (%d pixels differ)" % (what, d))


def expect_title(window, changed, what):
    t = title(window)
    print("  %s: title %r" % (what, t))
    if t != ("*" if changed else "") + "card.svg - ArtHost":
        raise Failed("%s: the title is %r" % (what, t))


def steps(host, window, work, language, drawing):
    geometry = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", window).splitlines())
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    time.sleep(2)
    # A click in the middle of the page selects the rectangle.
    xdo("mousemove", "--window", window, str(200 + (width - 200) // 2), str(height // 2), "click", "1")
    time.sleep(1.5)
    opened = canvas(window)
    expect_title(window, False, "opened")

    trevani_command(window, SHADOW)
    answer_dialog(window, "shadow")
    time.sleep(1)
    shadowed = canvas(window)
    if differing(shadowed, opened) < 200:
        raise Failed("the shadow did not appear")
    expect_title(window, True, "Shadow")
    key(window, "ctrl+a")
    all_selected = canvas(window)
    trevani_command(window, REMOVE_SHADOW)
    time.sleep(2)
    removed = canvas(window)
    if differing(removed, all_selected) < 200:
        raise Failed("Remove Shadow did not take the shadow away")

    for keys, expected, changed, what in [
        ("ctrl+z", all_selected, True, "Undo of Remove Shadow"),
        ("ctrl+z", opened, False, "Undo of Shadow"),
        ("ctrl+shift+z", all_selected, True, "Redo of Shadow"),
        ("ctrl+shift+z", removed, True, "Redo of Remove Shadow"),
        ("ctrl+z", all_selected, True, "Undo of Remove Shadow again"),
    ]:
        key(window, keys)
        expect_same(window, expected, what)
        expect_title(window, changed, what)

    # Saved with the shadow: Undo makes it differ from the file, Redo
    # brings it back to what the file holds.
    key(window, "ctrl+s")
    expect_title(window, False, "saved")
    with open(drawing) as f:
        saved = f.read()
    for keys, changed, what in [("ctrl+z", True, "Undo after the save"), ("ctrl+shift+z", False, "Redo to the save"),
                                ("ctrl+z", True, "Undo after the save again")]:
        key(window, keys)
        expect_title(window, changed, what)

    # Closing asks about the change; Don't Save closes it, and the host ends.
    key(window, "ctrl+w")
    end = time.time() + 20
    question = None
    while time.time() < end and not question:
        question = next(iter(others(window)), None)
        time.sleep(0.3)
    if not question:
        raise Failed("closing the changed document asked nothing")
    time.sleep(1)
    shot = os.path.join(work, "close-question-%s.xwd" % language)
    with open(shot, "wb") as f:
        subprocess.run(["xwd", "-silent", "-id", question], stdout=f, check=False)
    focus(question)
    xdo("key", "alt+n")
    try:
        host.wait(30)
    except subprocess.TimeoutExpired:
        raise Failed("the host still runs after its document window closed")
    if host.returncode != 0:
        raise Failed("the host ended with %d" % host.returncode)
    with open(drawing) as f:
        if f.read() != saved:
            raise Failed("Don't Save changed the file")


def run(arthost, work, language):
    drawing = os.path.join(work, "card.svg")
    with open(drawing, "w") as f:
        f.write(CARD)
    host = start_arthost(arthost, work, "undo-" + language, language, [*SEEDS, "--open", drawing])
    return in_document_window(host, "card.svg - ArtHost", language, lambda window: steps(host, window, work, language, drawing))


if __name__ == "__main__":
    sys.exit(main_in_both_languages(__doc__, run, sys.argv))
