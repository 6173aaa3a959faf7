#!/usr/bin/env python3
""""Plot to File..." as a person does it, by synthetic input on the test
display: arthost opens the sign in its document window, "Plot..." runs from
the menu bar, the plot dialog's Plot and the parameter dialog's "Plot to
File..." are clicked, and the file chooser that appears is answered. A
chosen path gets the same bytes as the scripted run of the same plot (the
answers file and --file-dialog); a cancelled chooser writes no file. Exits
77 (skipped) without a display or xdotool.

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


def scripted_plot(arthost, examples, work):
    """The bytes the scripted run writes for the same plot."""
    out = os.path.join(work, "scripted.dat")
    env = home_for(work, "home-scripted")
    subprocess.run([arthost, "--host-version", "29", "--language", "en", *SEEDS,
                    "--open", os.path.join(examples, "sign.svg"),
                    "--answers", os.path.join(examples, "sign-plot.json"),
                    "--file-dialog", out, "--menu", "Trevani Plot"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return f.read()


def plot_in_window(arthost, examples, work, name, target, folder):
    """Runs the plot through the windows, in `folder`, where the chooser
    starts; `target`, a file name, is typed into the chooser, or None cancels
    it. Returns an error text, or None."""
    env = home_for(work, "home-" + name)
    env.pop("ARTHOST_SCRIPTED", None)
    log = open(os.path.join(work, name + ".log"), "w")
    host = subprocess.Popen([arthost, "--host-version", "29", "--language", "en", *SEEDS,
                             "--open", os.path.join(examples, "sign.svg")],
                            env=env, stdout=log, stderr=subprocess.STDOUT, cwd=folder)
    try:
        try:
            error = plot_steps(target, folder)
        except RuntimeError as e:
            error = str(e)
        return error + keep_screen(work, name) if error else None
    finally:
        host.terminate()
        try:
            host.wait(10)
        except subprocess.TimeoutExpired:
            host.kill()


def plot_steps(target, folder):
    window = wait_window("^sign.svg - ArtHost$")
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
    plot = wait_window(r"^Plot\[sign\]$")
    if not plot:
        return "the plot dialog did not open"
    params = click_for(plot, lambda w: click_from_right(w, PLOT_FROM_RIGHT), "^Plot Parameters$")
    if not params:
        return "the plot parameter dialog did not open"
    chooser = click_for(params, lambda w: click(w, TO_FILE_BUTTON), "^Save the plot data as:$")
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
    while time.time() < end and (windows("^Working$") or (target and not os.path.exists(os.path.join(folder, target)))):
        time.sleep(0.2)
    time.sleep(1)
    click_from_right(plot, END_FROM_RIGHT)
    if not wait_gone(plot):
        return "the plot dialog stayed"
    return None


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 64
    arthost, examples, work = sys.argv[1:]
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: no display or xdotool")
        return SKIP
    os.makedirs(work, exist_ok=True)
    expected = scripted_plot(arthost, examples, work)
    if not expected:
        print("the scripted run wrote nothing")
        return 1

    chosen_dir = os.path.join(work, "chosen")
    shutil.rmtree(chosen_dir, ignore_errors=True)
    os.makedirs(chosen_dir)
    chosen = os.path.join(chosen_dir, "sign-by-hand.dat")
    error = plot_in_window(arthost, examples, work, "chosen", "sign-by-hand.dat", chosen_dir)
    if error:
        print("chosen: " + error)
        return 1
    if os.listdir(chosen_dir) != ["sign-by-hand.dat"]:
        print("chosen: the folder holds %s" % os.listdir(chosen_dir))
        return 1
    if not os.path.exists(chosen):
        print("chosen: no plot file at the chosen path")
        return 1
    with open(chosen, "rb") as f:
        got = f.read()
    if got != expected:
        print("chosen: %d bytes, the scripted run wrote %d other bytes" % (len(got), len(expected)))
        return 1
    print("chosen: %d bytes, as the scripted run" % len(got))

    cancel_dir = os.path.join(work, "cancelled")
    shutil.rmtree(cancel_dir, ignore_errors=True)
    os.makedirs(cancel_dir)
    error = plot_in_window(arthost, examples, work, "cancelled", None, cancel_dir)
    if error:
        print("cancelled: " + error)
        return 1
    left = [n for n in os.listdir(os.path.join(work, "home-cancelled")) if n.endswith(".dat")]
    if os.listdir(cancel_dir) or left:
        print("cancelled: files were written: %s" % (os.listdir(cancel_dir) + left))
        return 1
    print("cancelled: no file written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
