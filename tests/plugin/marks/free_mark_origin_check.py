#!/usr/bin/env python3
"""The free registration-mark tool's origin box as a person meets it, by
synthetic input on the test display with a window manager, in English and
Japanese: the first click places the origin mark and clears the palette's
origin box, so the next click places a free mark (no caution). Closing the
document window with the palette still up asks about the changes and, once
answered, ends the host. Exits 77 (skipped) without a display, xdotool or xwd.

usage: free_mark_origin_check.py ARTHOST WORKDIR
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "host", "gui"))
from desktop import Failed, focus, in_document_window, main_in_both_languages, start_arthost  # noqa: E402
from document_window_check import dark_pixels, wait_stable, xdo  # noqa: E402

# The palette, one column: the selection tool, the start-point and cut-direction
# tools, then the free-mark tool.
TOOL_BUTTON = (24, 158)
FIRST, SECOND = (300, 160), (500, 160)
SEEDS = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10", "--pref", "Plotter=<kKTWCutSeries>"]


def around(at):
    return (at[0] - 40, at[1] - 40, at[0] + 40, at[1] + 40)


def mine(host):
    return xdo("search", "--onlyvisible", "--pid", str(host.pid), check=False).split()


def steps(host, window, work, language):
    before = wait_stable(window)
    xdo("mousemove", "--window", window, str(TOOL_BUTTON[0]), str(TOOL_BUTTON[1]), "click", "1")
    palette = None
    end = time.time() + 15
    while time.time() < end and not palette:
        palette = next((w for w in mine(host) if w != window), None)
        time.sleep(0.3)
    if not palette:
        raise Failed("choosing the tool did not show its palette")
    shown = set(mine(host))
    for at, what in [(FIRST, "origin mark"), (SECOND, "free mark")]:
        xdo("mousemove", "--window", window, str(at[0]), str(at[1]), "click", "1")
        after = wait_stable(window)
        new = [w for w in mine(host) if w not in shown]
        if new:
            raise Failed("the click for the %s opened a window (%s)" %
                         (what, xdo("getwindowname", new[0], check=False)))
        drawn, was = dark_pixels(after, around(at)), dark_pixels(before, around(at))
        print("  %s: dark pixels round the click %d, before %d" % (what, drawn, was))
        if drawn < was + 1500:
            raise Failed("no %s appeared where the page was clicked" % what)
    time.sleep(1)
    with open(os.path.join(work, "palette-%s.xwd" % language), "wb") as f:
        subprocess.run(["xwd", "-silent", "-id", palette], stdout=f, check=False)

    # The document window closes while the palette is up: asked, answered, gone.
    focus(window)
    xdo("key", "ctrl+w")
    question = None
    end = time.time() + 20
    while time.time() < end and not question:
        question = next((w for w in mine(host) if w not in shown), None)
        time.sleep(0.3)
    if not question:
        raise Failed("closing the changed document asked nothing")
    time.sleep(1)
    focus(question)
    xdo("key", "alt+n")
    try:
        host.wait(30)
    except subprocess.TimeoutExpired:
        raise Failed("the host still runs after its document window closed (palette %s)" %
                     ("shown" if palette in mine(host) else "hidden"))


def run(arthost, work, language):
    drawing = os.path.join(work, "card.svg")
    with open(drawing, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="300pt" viewBox="0 0 400 300">'
                '<rect x="100" y="80" width="200" height="140" fill="#e03030"/></svg>\n')
    host = start_arthost(arthost, work, "origin-" + language, language, [*SEEDS, "--open", drawing])
    return in_document_window(host, "card.svg - ArtHost", language, lambda window: steps(host, window, work, language))


if __name__ == "__main__":
    sys.exit(main_in_both_languages(__doc__, run, sys.argv))
