"""A desktop as a person has one for the window checks: a window manager
(openbox) on the test display, started here when none runs there and ended
with the check; and arthost started for a person in its document window."""
import os
import shutil
import subprocess
import time


def has_window_manager():
    r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
    return r.returncode == 0 and "window id" in r.stdout


class WindowManager:
    """openbox on the display for the time of a `with`, unless one runs
    already; without openbox or xprop the check runs without one."""

    def __enter__(self):
        self.process = None
        if not shutil.which("openbox") or not shutil.which("xprop") or has_window_manager():
            return self
        self.process = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        end = time.time() + 10
        while time.time() < end and not has_window_manager():
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        return False


def start_arthost(arthost, work, name, language, args):
    """arthost for a person (not scripted), on a fresh home of its own."""
    home = os.path.join(work, "home-" + name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), GSETTINGS_BACKEND="memory")
    env.pop("ARTHOST_SCRIPTED", None)
    log = open(os.path.join(work, name + ".log"), "w")
    return subprocess.Popen([arthost, "--host-version", "29", "--language", language, *args],
                            env=env, stdout=log, stderr=subprocess.STDOUT)


class Failed(Exception):
    """What a check saw go wrong, said as the line it prints."""


def in_document_window(host, title, language, steps, seconds=30):
    """steps(window) in the started arthost's document window `title` (waited
    for up to `seconds`), which is ended afterwards; 0 when they pass, 1 (with
    the reason printed) when not."""
    from document_window_check import find_window
    try:
        window = find_window(title, seconds)
        if not window:
            raise Failed("the document window did not open")
        steps(window)
        print("%s: passed" % language)
        return 0
    except Failed as e:
        print("%s: %s" % (language, e))
        return 1
    finally:
        stop(host)


def stop(host):
    if host.poll() is None:
        host.terminate()
    try:
        host.wait(10)
    except subprocess.TimeoutExpired:
        host.kill()
        host.wait(10)


def focus(window):
    """With a window manager the window is activated; without one it is given the keyboard."""
    from document_window_check import xdo
    xdo("windowactivate", "--sync", window, check=False)
    xdo("windowfocus", "--sync", window, check=False)


def main_in_both_languages(doc, run, argv):
    """A check's command line (arthost, work folder): `run` in English, then in
    Japanese, under a window manager; 77 (skipped) without a display."""
    import sys
    from document_window_check import SKIP
    if len(argv) != 3:
        print(doc)
        return 64
    arthost, work = argv[1:]
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool") or not shutil.which("xwd"):
        print("skipped: no display, xdotool or xwd")
        return SKIP
    os.makedirs(work, exist_ok=True)
    with WindowManager():
        return max(run(arthost, work, language) for language in ["en", "ja"])
