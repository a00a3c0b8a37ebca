#!/usr/bin/env python3
"""Tries at losing games from outside the game, and what they lose: two games on one data
folder, the save tool's restore beside a running game, the store replaced under a running
game, and kills aimed at the moment the result screen shows.

    bench/profiles/save_tries.py [BUILD_DIR] [ROUNDS]      (default: build, 10)

Prints one line per try: games asked for, games in the save file, games told as not saved
(a read-only second game), games lost without a word, unreadable files, refusals told.
"""
import glob
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "build"))
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
TRIES = os.path.join(BUILD, "bench/profiles/save_tries")
TOOL = os.path.join(BUILD, "tools/facematch-save/facematch-save")


def count(path, player):
    return int(subprocess.run([TRIES, "count", path, str(player)], capture_output=True, text=True).stdout.strip() or -1)


def found_anywhere(folder, player):
    """The most games of `player` in any loadable file of the folder (kept-aside files too)."""
    best = -1
    for f in glob.glob(os.path.join(folder, "playerInfo.dat*")):
        if not f.endswith(".lock") and "tmp-" not in f:
            best = max(best, count(f, player))
    return best


def game(folder, player, games, pause_ms, *extra):
    return subprocess.Popen([TRIES, "game", folder, str(player), str(games), str(pause_ms), *extra],
                            stdout=subprocess.PIPE, text=True)


def two_instances(extra):
    asked = kept = told = lost = unreadable = aside = 0
    for _ in range(ROUNDS):
        d = tempfile.mkdtemp(prefix="save-tries-")
        subprocess.run([TRIES, "store", os.path.join(d, "playerInfo.dat"), "2", "100"], check=True)
        a = game(d, 1, 16, 150, *extra)  # 2.4 s: longer than a second game waits for the lock
        time.sleep(0.005)
        b = game(d, 2, 16, 150, *extra)
        outs = [a.communicate()[0], b.communicate()[0]]
        file = os.path.join(d, "playerInfo.dat")
        for player, out in ((1, outs[0]), (2, outs[1])):
            asked += 16
            n = count(file, player)
            if n < 0:
                unreadable += 1
                n = 100
            in_file = n - 100
            kept += in_file
            anywhere = max(in_file, found_anywhere(d, player) - 100)
            aside += anywhere - in_file
            t = 16 if "read-only" in out else 0
            told += t
            lost += max(0, 16 - anywhere - t)
        shutil.rmtree(d)
    print(f"two games on one folder{' (no lock)' if extra else ''}: {ROUNDS} rounds, asked {asked}, in the file {kept}, "
          f"only in a kept-aside file {aside}, told not saved (read-only) {told}, lost {lost}, unreadable files {unreadable}")


def tool_beside():
    asked = kept = lost = unreadable = refused = restored = told = 0
    for _ in range(ROUNDS):
        d = tempfile.mkdtemp(prefix="save-tries-")
        file = os.path.join(d, "playerInfo.dat")
        subprocess.run([TRIES, "store", file, "1", "1000"], check=True)
        shutil.copy(file, file + ".bak")
        g = game(d, 1, 25, 30)
        g.stdout.readline()  # the game has started: its first game is asked to be saved
        while g.poll() is None:
            r = subprocess.run([TOOL, "restore", d], capture_output=True, text=True)
            if r.returncode != 0 and "already open" in r.stderr:
                refused += 1
            elif r.returncode == 0:
                restored += 1
            time.sleep(0.04)
        out = g.communicate()[0]
        asked += 25
        told += 25 if "read-only" in out else 0
        n = count(file, 1)
        if n < 0:
            unreadable += 1
        else:
            kept += n - 1000
            lost += 25 - (n - 1000) - (25 if "read-only" in out else 0)
        shutil.rmtree(d)
    print(f"facematch-save restore beside the game: {ROUNDS} rounds, asked {asked}, in the file {kept}, "
          f"told not saved (read-only) {told}, lost {lost}, "
          f"unreadable files {unreadable}, restores refused with the reason {refused}, restores done {restored}")


def replaced():
    asked = kept = lost = other_lost = unreadable = 0
    for _ in range(ROUNDS):
        d = tempfile.mkdtemp(prefix="save-tries-")
        file = os.path.join(d, "playerInfo.dat")
        subprocess.run([TRIES, "store", file, "1", "100"], check=True)
        other = os.path.join(d, "other.dat")
        subprocess.run([TRIES, "store", other, "9", "7"], check=True)  # another device's store: 9 players x 7 games
        g = game(d, 1, 20, 40)
        time.sleep(0.2)
        os.replace(other, file)
        g.communicate()
        asked += 20
        n = count(file, 1)
        if n < 0:
            unreadable += 1
        else:
            kept += n - 100
            lost += 20 - (n - 100)
        other_lost += 7 - max(0, found_anywhere(d, 9))
        shutil.rmtree(d)
    print(f"the store replaced under the game: {ROUNDS} rounds, asked {asked}, in the file {kept}, lost {lost}, "
          f"games of the replacing store lost {other_lost} of {7 * ROUNDS}, unreadable files {unreadable}")


def kills():
    base = tempfile.mkdtemp(prefix="save-tries-")
    big = os.path.join(base, "playerInfo.dat")
    subprocess.run([TRIES, "store", big, "100", "1000"], check=True)  # 100 x 1,000: the slow writes
    said_saved_lost = saving_lost = saving_kept = saved_kept = unreadable = 0
    rng = random.Random(2026)
    for _ in range(ROUNDS * 5):
        d = tempfile.mkdtemp(prefix="save-tries-")
        file = os.path.join(d, "playerInfo.dat")
        shutil.copy(big, file)
        g = game(d, 1, 1, 3000)
        lines = []
        seen = threading.Event()

        def read():
            for line in g.stdout:
                lines.append(line.strip())
                if line.startswith("asked"):
                    seen.set()

        t = threading.Thread(target=read)
        t.start()
        seen.wait(30)
        time.sleep(rng.uniform(0.0, 0.1))  # a write of this store takes about 0.05 s here
        shown = [l for l in lines if l.startswith(("saving", "saved", "notsaved"))]
        g.kill()
        g.wait()
        t.join()
        state = shown[-1].split()[0] if shown else "saving"
        n = count(file, 1)
        if n < 0:
            unreadable += 1
        elif n == 1001:
            saved_kept += state == "saved"
            saving_kept += state != "saved"
        else:
            said_saved_lost += state == "saved"
            saving_lost += state != "saved"
        shutil.rmtree(d)
    shutil.rmtree(base)
    print(f"kills while the result screen shows (100 x 1,000 store): {ROUNDS * 5} kills; the card said Saved: "
          f"{saved_kept} kept, {said_saved_lost} lost; the card said Saving…: {saving_kept} kept, {saving_lost} lost "
          f"(told); unreadable files {unreadable}")


if __name__ == "__main__":
    only = os.environ.get("SAVE_TRIES_ONLY")
    if only:
        for name in only.split(","):
            globals()[name]() if name != "two_instances" else two_instances([])
        sys.exit(0)
    two_instances([])
    two_instances(["--no-lock"])
    tool_beside()
    replaced()
    kills()
