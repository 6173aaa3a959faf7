#!/usr/bin/env python3
"""The plot dialog opened by hand: arthost shows DOCUMENT in its document
window (no answers file), "Plot..." is chosen from the menu bar by synthetic
input (xdotool), and once the plot dialog is up its End is clicked. Prints
the wall and processor seconds (user + system) from the menu choice until
the dialog is gone again, the figure the scripted "dialog" run less its
"open" run gives; then the wall and processor seconds from the menu choice
until the dialog handled its first event, as the host logs them
(ARTHOST_LOG_DIALOGS), or "- -" when not logged. Needs a display and
xdotool; run by scripts/bench-scaling.

usage: hand_plot_dialog.py ARTHOST DOCUMENT LIMIT_SECONDS ARTHOST_ARGS...
"""
import os
import re
import subprocess
import sys
import tempfile
import time

END_FROM_RIGHT = (44, 22)  # the plot dialog's End, from its right edge


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def wait_window(name, until):
    while time.time() < until:
        found = xdo("search", "--onlyvisible", "--name", name).split()
        if found:
            return found[0]
        time.sleep(0.05)
    return None


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def first_event(log):
    """Seconds (wall, cpu) from the Plot menu choice to the plot dialog's first event, or None."""
    clocks = r" at ([0-9.]+) s, cpu ([0-9.]+) s$"
    chosen = None
    for line in log.splitlines():
        m = re.match(r'^arthost: menu "Trevani Plot" chosen' + clocks, line)
        if m and chosen is None:
            chosen = float(m.group(1)), float(m.group(2))
        m = re.match(r'^arthost: dialog "Trevani Plot Dialog" handles its first event' + clocks, line)
        if m and chosen is not None:
            return float(m.group(1)) - chosen[0], float(m.group(2)) - chosen[1]
    return None


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 64
    arthost, document, limit = sys.argv[1], sys.argv[2], float(sys.argv[3])
    env = dict(os.environ)
    env.pop("ARTHOST_SCRIPTED", None)
    env["ARTHOST_LOG_DIALOGS"] = "1"
    log = tempfile.TemporaryFile(mode="w+")
    host = subprocess.Popen([arthost, *sys.argv[4:], "--open", document], env=env,
                            stdout=subprocess.DEVNULL, stderr=log)
    try:
        until = time.time() + limit
        name = "^%s - ArtHost$" % os.path.basename(document).replace(".", r"\.")
        window = wait_window(name, until)
        if not window:
            print("the document window did not open")
            return 1
        time.sleep(1)
        # File > Trevani > Plot... by keyboard once the File menu is open.
        xdo("mousemove", "--window", window, "19", "12", "click", "1")
        time.sleep(0.5)
        keys = ["Down"] * 5 + ["Right", "Down"]
        for key in keys:
            xdo("key", key)
            time.sleep(0.1)
        cpu, wall = cpu_seconds(host.pid), time.time()
        xdo("key", "Return")
        stem = os.path.splitext(os.path.basename(document))[0]
        dialog = wait_window(r"^Plot\[%s\]$" % stem, until)
        if not dialog:
            print("the plot dialog did not open")
            return 1
        geometry = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", dialog).splitlines())
        for _ in range(int(limit * 10)):
            xdo("mousemove", "--window", dialog, str(int(geometry["WIDTH"]) - END_FROM_RIGHT[0]),
                str(END_FROM_RIGHT[1]), "click", "1")
            time.sleep(0.1)
            if dialog not in xdo("search", "--onlyvisible", "--name", ".").split():
                break
        else:
            print("the plot dialog stayed")
            return 1
        closed = time.time() - wall, cpu_seconds(host.pid) - cpu
        log.seek(0)
        first = first_event(log.read())
        print("%.2f %.2f %s" % (*closed, "%.3f %.3f" % first if first else "- -"))
        return 0
    finally:
        host.terminate()
        try:
            host.wait(10)
        except subprocess.TimeoutExpired:
            host.kill()
        log.close()


if __name__ == "__main__":
    sys.exit(main())
