#!/usr/bin/env python3
""""Plot to File..." as a person does it, by synthetic input on the test
display: arthost opens the sign in its document window, "Plot..." runs from
the menu bar, the plot dialog's Plot and the parameter dialog's "Plot to
File..." are clicked, and the file chooser that appears is answered, in
English and in Japanese. A chosen path gets the same bytes as the scripted
run of the same plot (the answers file and --file-dialog); a cancelled
chooser writes no file. Exits 77 (skipped) without a display or xdotool.

usage: plot_to_file_check.py ARTHOST EXAMPLES WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time

SKIP = 77

# Where the buttons are in their dialogs (the dialogs' layouts, in pixels).
# The plot dialog fills the screen and keeps its buttons at its right edge:
# those count from there.
PLOT_FROM_RIGHT = (118, 22)   # the plot dialog's Plot
END_FROM_RIGHT = (44, 22)     # the plot dialog's End
TO_FILE_BUTTON = (565, 156)   # the parameter dialog's "Plot to File..."

# The windows' titles in each language. They are found by the host's process
# and compared whole: xdotool's name search matches no Japanese title.
TITLES = {
    "en": {"document": "sign.svg - ArtHost", "plot": "Plot[sign]", "params": "Plot Parameters",
           "chooser": "Save the plot data as:", "working": "Working"},
    "ja": {"document": "sign.svg - ArtHost", "plot": "\u30d7\u30ed\u30c3\u30c8[sign]",
           "params": "\u30d7\u30ed\u30c3\u30c8\u30d1\u30e9\u30e1\u30fc\u30bf",
           "chooser": "\u30d7\u30ed\u30c3\u30c8\u30c7\u30fc\u30bf\u306e\u4fdd\u5b58\u5148:",
           "working": "\u51e6\u7406\u4e2d"},
}

# As a user who has used the plug-in before has them (scripts/run-example).
SEEDS = ["--pref", "Setup=true", "--pref", "VersionNumber=string:5.10", "--pref", "OpenPath=false",
         "--pref", "LineWidth=false", "--pref", "OtherCheck=false", "--pref", "Command=<ZRL-IIc>"]


def xdo(*args, check=True):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(args), r.stderr))
    return r.stdout.strip()


def windows(name):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return r.stdout.split()


def wait_window(name, seconds=30):
    """The first visible window whose title matches `name`."""
    end = time.time() + seconds
    while time.time() < end:
        found = windows(name)
        if found:
            time.sleep(0.8)  # let it be painted and take input
            return found[0]
        time.sleep(0.2)
    return None


def wait_gone(window, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        if window not in windows("."):
            return True
        time.sleep(0.2)
    return False


def click(window, at):
    xdo("mousemove", "--window", window, str(at[0]), str(at[1]), "click", "1")


def click_from_right(window, at):
    geometry = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", window).splitlines())
    click(window, (int(geometry["WIDTH"]) - at[0], at[1]))


def click_for(window, press, name, attempts=3, seconds=15):
    """Clicks with `press` until the window `name` shows. On a loaded display
    a dialog can be shown before it takes input, and the click is lost; it is
    repeated only while `window` is still there and nothing has opened."""
    for _ in range(attempts):
        press(window)
        found = wait_window(name, seconds)
        if found or window not in windows("."):
            return found
    return None


def keep_screen(work, name):
    """The screen as it was when a step failed, for the one who reads the failure."""
    path = os.path.join(work, name + "-failed.xwd")
    with open(path, "wb") as f:
        subprocess.run(["xwd", "-silent", "-root"], stdout=f, check=False)
    titles = [xdo("getwindowname", w, check=False) for w in windows(".")]
    return "; windows shown: %s; the screen is in %s" % (titles, path)


def home_for(work, name):
    home = os.path.join(work, name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), GSETTINGS_BACKEND="memory")


def titled(pid, title):
    """The visible windows of the process `pid` with that title."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    return [w for w in r.stdout.split() if xdo("getwindowname", w, check=False) == title]


def wait_titled(pid, title, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        found = titled(pid, title)
        if found:
            time.sleep(0.8)  # let it be painted and take input
            return found[0]
        time.sleep(0.2)
    return None


def click_for_titled(pid, window, press, title, attempts=3, seconds=15):
    """click_for, for a window found by the process and its title."""
    for _ in range(attempts):
        press(window)
        found = wait_titled(pid, title, seconds)
        if found or window not in windows("."):
            return found
    return None


def scripted_plot(arthost, examples, work, language="en"):
    """The bytes the scripted run writes for the same plot."""
    out = os.path.join(work, "scripted-%s.dat" % language)
    env = home_for(work, "home-scripted-" + language)
    subprocess.run([arthost, "--host-version", "29", "--language", language, *SEEDS,
                    "--open", os.path.join(examples, "sign.svg"),
                    "--answers", os.path.join(examples, "sign-plot.json"),
                    "--file-dialog", out, "--menu", "Trevani Plot"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return f.read()


def plot_in_window(arthost, examples, work, name, target, folder, language="en"):
    """Runs the plot through the windows, in `folder`, where the chooser
    starts; `target`, a file name, is typed into the chooser, or None cancels
    it. Returns an error text, or None."""
    env = home_for(work, "home-" + name)
    env.pop("ARTHOST_SCRIPTED", None)
    log = open(os.path.join(work, name + ".log"), "w")
    host = subprocess.Popen([arthost, "--host-version", "29", "--language", language, *SEEDS,
                             "--open", os.path.join(examples, "sign.svg")],
                            env=env, stdout=log, stderr=subprocess.STDOUT, cwd=folder)
    try:
        try:
            error = plot_steps(host.pid, TITLES[language], target, folder)
        except RuntimeError as e:
            error = str(e)
        return error + keep_screen(work, name) if error else None
    finally:
        host.terminate()
        try:
            host.wait(10)
        except subprocess.TimeoutExpired:
            host.kill()


def plot_steps(pid, titles, target, folder):
    window = wait_titled(pid, titles["document"])
    if not window:
        return "the document window did not open"
    # File > Trevani > Plot...: the menu bar by keyboard once the File
    # menu is open (Open, Open Recent, Save, Save As, Trevani; in it
    # About, then Plot).
    click(window, (19, 12))
    time.sleep(1)
    for key in ["Down"] * 5 + ["Right", "Down", "Return"]:
        xdo("key", key)
        time.sleep(0.15)
    plot = wait_titled(pid, titles["plot"])
    if not plot:
        return "the plot dialog did not open"
    params = click_for_titled(pid, plot, lambda w: click_from_right(w, PLOT_FROM_RIGHT), titles["params"])
    if not params:
        return "the plot parameter dialog did not open"
    chooser = click_for_titled(pid, params, lambda w: click(w, TO_FILE_BUTTON), titles["chooser"])
    if not chooser:
        return "the file chooser did not appear"
    if target is None:
        xdo("key", "Escape")
    else:
        # Only the name: a typed folder opens the chooser's completion
        # list, which takes the keys that follow.
        xdo("key", "ctrl+a")
        xdo("type", "--delay", "30", target)
        time.sleep(0.3)
        xdo("key", "Return")
    if not wait_gone(chooser):
        return "the file chooser stayed"
    if not wait_gone(params, 60):
        return "the plot parameter dialog stayed"
    # Back in the plot dialog once the job is done (its progress window gone,
    # the file in its place): End.
    end = time.time() + 60
    while time.time() < end and (titled(pid, titles["working"]) or
                                 (target and not os.path.exists(os.path.join(folder, target)))):
        time.sleep(0.2)
    time.sleep(1)
    click_from_right(plot, END_FROM_RIGHT)
    if not wait_gone(plot):
        return "the plot dialog stayed"
    return None


def check_language(arthost, examples, work, language):
    """The chosen and the cancelled plot in `language`; 0 when both pass."""
    expected = scripted_plot(arthost, examples, work, language)
    if not expected:
        print("%s: the scripted run wrote nothing" % language)
        return 1

    chosen_dir = os.path.join(work, "chosen-" + language)
    shutil.rmtree(chosen_dir, ignore_errors=True)
    os.makedirs(chosen_dir)
    chosen = os.path.join(chosen_dir, "sign-by-hand.dat")
    error = plot_in_window(arthost, examples, work, "chosen-" + language, "sign-by-hand.dat", chosen_dir, language)
    if error:
        print("%s chosen: %s" % (language, error))
        return 1
    if os.listdir(chosen_dir) != ["sign-by-hand.dat"]:
        print("%s chosen: the folder holds %s" % (language, os.listdir(chosen_dir)))
        return 1
    with open(chosen, "rb") as f:
        got = f.read()
    if got != expected:
        print("%s chosen: %d bytes, the scripted run wrote %d other bytes" % (language, len(got), len(expected)))
        return 1
    print("%s chosen: %d bytes, as the scripted run" % (language, len(got)))

    cancel_dir = os.path.join(work, "cancelled-" + language)
    shutil.rmtree(cancel_dir, ignore_errors=True)
    os.makedirs(cancel_dir)
    error = plot_in_window(arthost, examples, work, "cancelled-" + language, None, cancel_dir, language)
    if error:
        print("%s cancelled: %s" % (language, error))
        return 1
    left = [n for n in os.listdir(os.path.join(work, "home-cancelled-" + language)) if n.endswith(".dat")]
    if os.listdir(cancel_dir) or left:
        print("%s cancelled: files were written: %s" % (language, os.listdir(cancel_dir) + left))
        return 1
    print("%s cancelled: no file written" % language)
    return 0


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 64
    arthost, examples, work = sys.argv[1:]
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: no display or xdotool")
        return SKIP
    os.makedirs(work, exist_ok=True)
    return max(check_language(arthost, examples, work, language) for language in ["en", "ja"])


if __name__ == "__main__":
    sys.exit(main())
