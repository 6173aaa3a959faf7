#!/usr/bin/env python3
"""The trapping and cutting-frame dialogs as a person meets them, by
synthetic input on the test display with a window manager, in English and
Japanese: each command works a while with its progress window up, then asks
in its dialog; while the dialog waits, no progress window stays behind it.
Cancelling the dialog leaves the drawing as it was. Exits 77 (skipped)
without a display, xdotool or xwd.

usage: dialog_progress_check.py ARTHOST WORKDIR
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "host", "gui"))
from desktop import Failed, focus, in_document_window, main_in_both_languages, start_arthost  # noqa: E402
from document_window_check import xdo  # noqa: E402

SEEDS = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10", "--pref", "OpenPath=false",
         "--pref", "LineWidth=false", "--pref", "OtherCheck=false"]
# Two overlapping shapes of two colours, filled only.
DRAWING = ('<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="300pt" viewBox="0 0 400 300">'
           '<rect x="60" y="60" width="180" height="140" fill="#e03030"/>'
           '<rect x="160" y="110" width="180" height="140" fill="#3050e0"/></svg>\n')
# Places in File > Trevani, counted from its first item (About).
COMMANDS = [(6, "Trapping"), (7, "Cutting Frame")]


def mine(host):
    return xdo("search", "--onlyvisible", "--pid", str(host.pid), check=False).split()


def command(host, window, work, language, downs, name):
    focus(window)
    xdo("key", "ctrl+a")
    time.sleep(1)
    xdo("mousemove", "--window", window, "19", "12", "click", "1")
    time.sleep(1)
    for key in ["Down"] * 5 + ["Right"] + ["Down"] * downs + ["Return"]:
        xdo("key", key)
        time.sleep(0.15)
    # The dialog is the window that stays: a progress window comes and goes
    # while the command works.
    end = time.time() + 40
    shown = []
    steady = 0
    while time.time() < end and steady < 4:
        now = [w for w in mine(host) if w != window]
        steady = steady + 1 if now and now == shown else 0
        shown = now
        time.sleep(0.5)
    if not shown:
        raise Failed("%s: its dialog did not open" % name)
    titles = [xdo("getwindowname", w, check=False) for w in shown]
    path = os.path.join(work, "%s-%s.xwd" % (name.replace(" ", "-").lower(), language))
    with open(path, "wb") as f:
        subprocess.run(["xwd", "-silent", "-root"], stdout=f, check=False)
    print("  %s: windows over the document: %s" % (name, titles))
    if len(shown) != 1:
        raise Failed("%s: %d windows stay over the document while its dialog waits: %s" %
                     (name, len(shown), titles))
    focus(shown[0])
    xdo("key", "Escape")
    end = time.time() + 20
    while time.time() < end and [w for w in mine(host) if w != window]:
        time.sleep(0.3)
    if [w for w in mine(host) if w != window]:
        raise Failed("%s: the dialog stayed after Escape" % name)
    time.sleep(1)
    if xdo("getwindowname", window, check=False) != "card.svg - ArtHost":
        raise Failed("%s: cancelled, the document is marked changed" % name)


def commands(host, window, work, language):
    time.sleep(2)
    for downs, name in COMMANDS:
        command(host, window, work, language, downs, name)


def run(arthost, work, language):
    drawing = os.path.join(work, "card.svg")
    with open(drawing, "w") as f:
        f.write(DRAWING)
    host = start_arthost(arthost, work, "progress-" + language, language, [*SEEDS, "--open", drawing])
    return in_document_window(host, "card.svg - ArtHost", language, lambda window: commands(host, window, work, language))


if __name__ == "__main__":
    sys.exit(main_in_both_languages(__doc__, run, sys.argv))
