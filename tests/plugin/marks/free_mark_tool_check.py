#!/usr/bin/env python3
"""The free registration-mark tool as a person uses it, by synthetic input on
the test display: arthost opens a drawing on the model that reads free
marks, a click on the tool's palette button shows the tool's palette, a
click in the page draws one round mark there, Undo takes it away. Exits 77
(skipped) without a display, xdotool or xwd.

usage: free_mark_tool_check.py ARTHOST WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host", "gui"))
from document_window_check import SKIP, dark_pixels, find_window, wait_stable, xdo  # noqa: E402

# The palette, one column: the selection tool, the start-point and cut-direction
# tools, then the free-mark tool.
TOOL_BUTTON = (24, 158)
CLICK = (300, 160)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 64
    arthost, work = sys.argv[1:]
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool") or not shutil.which("xwd"):
        print("skipped: no display, xdotool or xwd")
        return SKIP
    os.makedirs(work, exist_ok=True)
    drawing = os.path.join(work, "card.svg")
    with open(drawing, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="300pt" viewBox="0 0 400 300">'
                '<rect x="100" y="80" width="200" height="140" fill="#e03030"/></svg>\n')
    env = dict(os.environ, HOME=os.path.join(work, "home"), GSETTINGS_BACKEND="memory")
    os.makedirs(env["HOME"], exist_ok=True)
    env.pop("ARTHOST_SCRIPTED", None)
    log = open(os.path.join(work, "arthost.log"), "w")
    seeds = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10", "--pref", "Plotter=<kKTWCutSeries>"]
    host = subprocess.Popen([arthost, "--host-version", "29", "--language", "en", *seeds, "--open", drawing],
                            env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        window = find_window("card.svg - ArtHost")
        if not window:
            print("the document window did not open")
            return 1
        x, y = CLICK
        around = (x - 40, y - 40, x + 40, y + 40)
        before = dark_pixels(wait_stable(window), around)

        xdo("mousemove", "--window", window, str(TOOL_BUTTON[0]), str(TOOL_BUTTON[1]), "click", "1")
        if not find_window("Free Registration Mark", 10):
            print("choosing the tool did not show its palette")
            return 1
        xdo("mousemove", "--window", window, str(x), str(y), "click", "1")
        drawn = dark_pixels(wait_stable(window), around)
        print("dark pixels round the click before %d, with the mark %d" % (before, drawn))
        # A 10 mm mark is about 60 pixels wide at the window's zoom.
        if drawn < before + 1500:
            print("no mark appeared where the page was clicked")
            return 1

        xdo("key", "ctrl+z")
        undone = dark_pixels(wait_stable(window), around)
        print("after Undo %d" % undone)
        if abs(undone - before) > 20:
            print("Undo did not take the mark away")
            return 1
        return 0
    finally:
        host.terminate()
        try:
            host.wait(10)
        except subprocess.TimeoutExpired:
            host.kill()


if __name__ == "__main__":
    sys.exit(main())
