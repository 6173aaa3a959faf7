#!/usr/bin/env python3
"""The document window as a person uses it, by synthetic input on the test
display: arthost opens a drawing of one rectangle, a click selects it,
"Registration Marks..." runs from the menu bar (its dialog answered by
Return), the marks show in the window, Undo takes them away. Exits 77
(skipped) without a display, xdotool or xwd.

usage: document_window_check.py ARTHOST WORKDIR
"""
import os
import shutil
import struct
import subprocess
import sys
import time

SKIP = 77


def xdo(*args, check=True):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(args), r.stderr))
    return r.stdout.strip()


def find_window(title, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    return None


def grab(window):
    """The window's pixels as (width, height, rows of (r, g, b) bytes)."""
    data = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True, check=True).stdout
    h = struct.unpack(">25I", data[:100])
    header, width, height, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    step = bpp // 8
    off = header + ncolors * 12
    rows = []
    for y in range(height):
        row = data[off + y * bpl:off + y * bpl + width * step]
        rgb = bytearray(width * 3)
        rgb[0::3] = row[2::step]
        rgb[1::3] = row[1::step]
        rgb[2::3] = row[0::step]
        rows.append(bytes(rgb))
    return width, height, rows


def dark_pixels(shot, box):
    """Pixels darker than mid grey inside box (x0, y0, x1, y1): the marks are black lines."""
    _, _, rows = shot
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        row = rows[y]
        for x in range(x0, x1):
            if row[3 * x] < 90 and row[3 * x + 1] < 90 and row[3 * x + 2] < 90:
                n += 1
    return n


def wait_stable(window, seconds=2.0):
    time.sleep(seconds)
    return grab(window)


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
    log = open(os.path.join(work, "arthost.log"), "w")
    seeds = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10"]
    env.pop("ARTHOST_SCRIPTED", None)
    host = subprocess.Popen([arthost, "--host-version", "29", "--language", "en", *seeds, "--open", drawing],
                            env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        window = find_window("card.svg - ArtHost")
        if not window:
            print("the document window did not open")
            return 1
        geometry = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", window).splitlines())
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        before = wait_stable(window)
        # Where the marks go: the page's margins around the sign (the middle of
        # the canvas holds the art; the palette and bars are left out).
        canvas = (200, 40, width - 10, height - 40)
        marks_before = dark_pixels(before, canvas)

        # A click in the middle of the page selects the rectangle.
        xdo("mousemove", "--window", window, str(200 + (width - 200) // 2), str(height // 2), "click", "1")
        time.sleep(0.5)
        # File > Trevani > Registration Marks...: the menu bar by keyboard once
        # the File menu is open (Open, Open Recent, Save, Save As, Trevani).
        xdo("mousemove", "--window", window, "19", "12", "click", "1")
        time.sleep(1)
        for key in ["Down"] * 5 + ["Right"] + ["Down"] * 9 + ["Return"]:
            xdo("key", key)
            time.sleep(0.15)
        dialog = None
        end = time.time() + 20
        while not dialog and time.time() < end:
            others = [w for w in xdo("search", "--onlyvisible", "--name", ".", check=False).split() if w != window]
            dialog = others[-1] if others else None
            time.sleep(0.3)
        if not dialog:
            print("the registration marks dialog did not open")
            return 1
        time.sleep(1)
        xdo("mousemove", "--window", dialog, "20", "20")
        xdo("key", "Return")
        time.sleep(1)
        xdo("mousemove", "--window", window, str(width // 2), str(height // 2))
        after = wait_stable(window)
        marks_after = dark_pixels(after, canvas)
        print("dark pixels before %d, with the marks %d" % (marks_before, marks_after))
        if marks_after < marks_before + 200:
            print("no marks appeared in the window")
            return 1

        xdo("key", "ctrl+z")
        undone = wait_stable(window)
        marks_undone = dark_pixels(undone, canvas)
        print("after Undo %d" % marks_undone)
        if abs(marks_undone - marks_before) > 20:
            print("Undo did not take the marks away")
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
