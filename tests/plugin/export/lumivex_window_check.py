#!/usr/bin/env python3
"""The Lumivex output dialog as a person meets it, by synthetic input on the
test display with a window manager, in English and Japanese: the export
changes the document only while its dialog is up and takes every change
back (the layers' flags are written back as they were), so once the dialog
is closed the document window's title does not mark the document changed.
Exits 77 (skipped) without a display or xdotool.

usage: lumivex_window_check.py ARTHOST WORKDIR
"""
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "host", "gui"))
from desktop import WindowManager, focus, start_arthost, stop  # noqa: E402
from document_window_check import SKIP, find_window, xdo  # noqa: E402

SEEDS = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10", "--pref", "Plotter=<kVRSeries>"]
LUMIVEX = 16  # File > Trevani, counted from its first item (About)


def run(arthost, work, language):
    drawing = os.path.join(work, "card.svg")
    with open(drawing, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="300pt" viewBox="0 0 400 300">'
                '<rect x="100" y="80" width="200" height="140" fill="#e03030"/></svg>\n')
    host = start_arthost(arthost, work, "lumivex-" + language, language, [*SEEDS, "--open", drawing])
    try:
        window = find_window("card.svg - ArtHost")
        if not window:
            print("%s: the document window did not open" % language)
            return 1
        time.sleep(2)
        focus(window)
        xdo("mousemove", "--window", window, "19", "12", "click", "1")
        time.sleep(1)
        for key in ["Down"] * 5 + ["Right"] + ["Down"] * LUMIVEX + ["Return"]:
            xdo("key", key)
            time.sleep(0.15)
        mine = lambda: [w for w in xdo("search", "--onlyvisible", "--pid", str(host.pid), check=False).split()
                        if w != window]
        end = time.time() + 30
        while time.time() < end and not mine():
            time.sleep(0.3)
        if not mine():
            print("%s: the Lumivex output dialog did not open" % language)
            return 1
        time.sleep(2)
        focus(mine()[-1])
        xdo("key", "Escape")
        end = time.time() + 20
        while time.time() < end and mine():
            time.sleep(0.3)
        if mine():
            print("%s: the dialog stayed after Escape" % language)
            return 1
        time.sleep(1)
        title = xdo("getwindowname", window, check=False)
        print("%s: title after the export %r" % (language, title))
        return 0 if title == "card.svg - ArtHost" else 1
    finally:
        stop(host)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 64
    arthost, work = sys.argv[1:]
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: no display or xdotool")
        return SKIP
    os.makedirs(work, exist_ok=True)
    with WindowManager():
        return max(run(arthost, work, language) for language in ["en", "ja"])


if __name__ == "__main__":
    sys.exit(main())
