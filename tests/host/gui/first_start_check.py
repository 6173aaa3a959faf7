#!/usr/bin/env python3
"""A new user's first start, by synthetic input on the test display: arthost
opens a drawing on a fresh home, where the plug-in shows its introduction.
The document window is on the screen while the introduction is up (the
introduction is modal over it), in English and Japanese. Exits 77 (skipped)
without a display or xdotool.

usage: first_start_check.py ARTHOST WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time

SKIP = 77


def visible(name=None, pid=None):
    args = ["xdotool", "search", "--onlyvisible"] + (["--pid", str(pid)] if pid else ["--name", name])
    return subprocess.run(args, capture_output=True, text=True).stdout.split()


def first_start(arthost, work, language):
    drawing = os.path.join(work, "card.svg")
    with open(drawing, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="300pt" viewBox="0 0 400 300">'
                '<rect x="100" y="80" width="200" height="140" fill="#e03030"/></svg>\n')
    home = os.path.join(work, "home-" + language)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, HOME=home, GSETTINGS_BACKEND="memory")
    env.pop("ARTHOST_SCRIPTED", None)
    log = open(os.path.join(work, "arthost-%s.log" % language), "w")
    host = subprocess.Popen([arthost, "--host-version", "29", "--language", language, "--open", drawing],
                            env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        # The first window of ours that is not the document window is the introduction.
        end = time.time() + 40
        document, others = [], []
        while time.time() < end and not others:
            mine = visible(pid=host.pid)
            document = visible(name="card.svg - ArtHost")
            others = [w for w in mine if w not in document]
            time.sleep(0.2)
        if not others:
            print("%s: the introduction did not appear" % language)
            return 1
        time.sleep(0.5)
        document = visible(name="card.svg - ArtHost")
        if not document:
            print("%s: the introduction is up without the document window" % language)
            return 1
        print("%s: the document window is up under the introduction" % language)
        return 0
    finally:
        host.terminate()
        try:
            host.wait(10)
        except subprocess.TimeoutExpired:
            host.kill()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 64
    arthost, work = sys.argv[1:]
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: no display or xdotool")
        return SKIP
    os.makedirs(work, exist_ok=True)
    return max(first_start(arthost, work, language) for language in ["en", "ja"])


if __name__ == "__main__":
    sys.exit(main())
