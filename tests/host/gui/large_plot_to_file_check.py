#!/usr/bin/env python3
""""Plot to File..." of a real-size drawing by hand, under a window manager:
arthost opens generated grid artwork of many paths in its document window,
"Plot..." runs from the menu bar, the plot dialog's Plot, the parameter
dialog's "Plot to File...", the caution that the art is larger than the sheet
(where it asks) and the file chooser are answered by synthetic input, and the file the job
writes holds exactly the bytes of the scripted run of the same plot (answers
file and --file-dialog). Each wait allows ten times what the scripted run
took, and at least a minute. Exits 77 (skipped) without a display or xdotool.

usage: large_plot_to_file_check.py ARTHOST GRIDART WORKDIR [PATHS]
"""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plot_to_file_check as hand  # noqa: E402

SKIP = 77
SEEDS = hand.SEEDS


def scripted_plot(arthost, grid, work):
    """The scripted run's bytes and how long it took."""
    out = os.path.join(work, "scripted.dat")
    answers = os.path.join(work, "answers.json")
    with open(answers, "w") as f:
        json.dump({"dialogs": [
            {"dialog": "Trevani Plot Dialog", "end": 12},
            {"dialog": "Trevani Plot Param Dialog", "id": 16063, "end": 4},
            {"question": "<kOffscaleMsg2>", "answer": "yes"},
            {"dialog": "Trevani Plot Dialog", "end": 14}]}, f)
    env = hand.home_for(work, "home-scripted")
    start = time.time()
    subprocess.run([arthost, "--host-version", "29", "--language", "en", *SEEDS, "--open", grid,
                    "--answers", answers, "--file-dialog", out, "--menu", "Trevani Plot"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    took = time.time() - start
    with open(out, "rb") as f:
        return f.read(), took


def plot_steps(target, folder, limit):
    """The plot through the windows; an error text, or None."""
    window = hand.wait_window("^grid.svg - ArtHost$", limit)
    if not window:
        return "the document window did not open"
    hand.click(window, (19, 12))
    time.sleep(1)
    for key in ["Down"] * 5 + ["Right", "Down", "Return"]:
        hand.xdo("key", key)
        time.sleep(0.15)
    plot = hand.wait_window(r"^Plot\[grid\]$", limit)
    if not plot:
        return "the plot dialog did not open"
    params = hand.click_for(plot, lambda w: hand.click_from_right(w, hand.PLOT_FROM_RIGHT), "^Plot Parameters$")
    if not params:
        return "the plot parameter dialog did not open"
    # The art is larger than the sheet: a caution may ask before the chooser.
    chooser = hand.click_for(params, lambda w: hand.click(w, hand.TO_FILE_BUTTON),
                             "^(Question|Save the plot data as:)$", seconds=limit)
    if chooser and hand.xdo("getwindowname", chooser, check=False) == "Question":
        hand.xdo("windowactivate", "--sync", chooser, check=False)
        hand.xdo("key", "--window", chooser, "Return")
        chooser = hand.wait_window("^Save the plot data as:$", limit)
    if not chooser:
        return "the file chooser did not appear"
    hand.xdo("windowactivate", "--sync", chooser, check=False)
    hand.xdo("key", "ctrl+a")
    hand.xdo("type", "--delay", "30", target)
    time.sleep(0.3)
    hand.xdo("key", "Return")
    if not hand.wait_gone(chooser, 30):
        return "the file chooser stayed"
    path = os.path.join(folder, target)
    end = time.time() + limit
    while time.time() < end and (hand.windows("^Working$") or not os.path.exists(path)):
        if hand.windows("^Error$"):
            return "the job ended with an error window"
        for question in hand.windows("^Question$"):
            hand.xdo("windowactivate", "--sync", question, check=False)
            hand.xdo("key", "--window", question, "Return")
        time.sleep(0.2)
    if not os.path.exists(path):
        return "no plot file after %.0f s" % limit
    time.sleep(1)
    hand.click_from_right(plot, hand.END_FROM_RIGHT)
    if not hand.wait_gone(plot, limit):
        return "the plot dialog stayed"
    return None


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 64
    arthost, gridart, work = (os.path.abspath(a) for a in sys.argv[1:4])
    paths = int(sys.argv[4]) if len(sys.argv) == 5 else 10000
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: no display or xdotool")
        return SKIP
    os.makedirs(work, exist_ok=True)
    grid = os.path.join(work, "grid.svg")
    with open(grid, "wb") as f:
        subprocess.run([gridart, str(paths)], stdout=f, check=True)
    expected, took = scripted_plot(arthost, grid, work)
    if not expected:
        print("the scripted run wrote nothing")
        return 1
    limit = max(60.0, 10 * took)
    print("scripted: %d bytes in %.1f s" % (len(expected), took))

    # A window manager places, stacks and focuses the windows as on a desktop.
    wm = None
    if shutil.which("openbox"):
        wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
    folder = os.path.join(work, "chosen")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = hand.home_for(work, "home-hand")
    env.pop("ARTHOST_SCRIPTED", None)
    log = open(os.path.join(work, "hand.log"), "w")
    host = subprocess.Popen([arthost, "--host-version", "29", "--language", "en", *SEEDS, "--open", grid],
                            env=env, stdout=log, stderr=subprocess.STDOUT, cwd=folder)
    start = time.time()
    try:
        try:
            error = plot_steps("grid-by-hand.dat", folder, limit)
        except RuntimeError as e:
            error = str(e)
        if error:
            print("by hand: " + error + hand.keep_screen(work, "large"))
            return 1
    finally:
        host.terminate()
        try:
            host.wait(10)
        except subprocess.TimeoutExpired:
            host.kill()
        if wm:
            wm.terminate()
            wm.wait(10)
    with open(os.path.join(folder, "grid-by-hand.dat"), "rb") as f:
        got = f.read()
    if got != expected:
        print("by hand: %d bytes, the scripted run wrote %d other bytes" % (len(got), len(expected)))
        return 1
    print("by hand: %d bytes, as the scripted run, in %.1f s" % (len(got), time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
