#!/usr/bin/env python3
"""Signals and the terminal, in a real terminal (tmux), on the real pursprep:
  - SIGTERM, SIGHUP and SIGINT at the menu, in the middle of a typed line (the date, and a
    budget question) and during a save: the terminal settings (stty -g) afterwards are those
    from before the program started, PURSFILE is complete and loads (bench's
    check_datafile), and no temporary file is left;
  - Ctrl-C, Ctrl-\\, Ctrl-Z, Ctrl-S/Ctrl-Q and Ctrl-Break (Ctrl-Pause) typed as keys never
    break into the program: it still runs and answers the next key;
  - a storm of window resizes (random sizes, many below 80x25), at the menu and in the
    middle of a typed line: no crash, and at 80x25 the screen is what it was before.
Ends with a "N passed, N failed" line.

Usage: tests/fault/signals_and_resize.py [--build-dir BUILD] [--rounds 3] [--resizes 300]
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
# A program ended by a signal leaves nothing of its own: the lock is on the directory.
OWN_FILES = {"PURSFILE", "PURSFILE.BAK", "CLRVALUE", ".stty-before", ".stty-after"}


class Check:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def __call__(self, name, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed.append("%s: %s" % (name, detail))
            print("FAILED:", name, detail, flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--resizes", type=int, default=300)
    args, build, tmuxterm = fault_run.start(ap, "signals and resize", 1)
    if tmuxterm is None:
        return 0

    check = Check()
    rng = random.Random(7)
    data = tempfile.mkdtemp(prefix="purs-sig-")
    subprocess.run([os.path.join(build, "write_fixture"), data, "small"], check=True)
    term = tmuxterm.Term(data)

    def children(parent, name=None):
        command = ["pgrep", "-P", str(parent)] + (["-x", name] if name else [])
        return subprocess.run(command, capture_output=True, text=True).stdout.split()

    def program_pid():
        shell = term.tmux("list-panes", "-t", "main", "-F", "#{pane_pid}").split()[0]
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            for wrapper in children(shell):
                found = children(wrapper, "pursprep")
                if found:
                    return int(found[0])
            time.sleep(0.01)
        raise AssertionError("the program is not running")

    def start():
        for name in (".stty-before", ".stty-after"):
            if os.path.exists(os.path.join(data, name)):
                os.remove(os.path.join(data, name))
        term.run_cleared("sh -c 'stty -g > .stty-before; %s; echo \"EXIT\"\"=$?\"; "
                 "stty -g > .stty-after'" % os.path.join(build, "pursprep"))
        term.wait_for("Please enter the date (MM-DD-YY)")
        return program_pid()

    def to_menu():
        term.type("04-17-92")
        term.key("Enter")
        term.wait_for("MENU")

    def ended_cleanly(name):
        deadline = time.monotonic() + 10
        path = os.path.join(data, ".stty-after")
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.01)
        time.sleep(0.05)
        with open(os.path.join(data, ".stty-before")) as a:
            before = a.read()
        after = open(path).read() if os.path.exists(path) else "(none)"
        check(name + ": terminal settings restored", before == after,
              "before %r, after %r" % (before.strip(), after.strip()))
        result = subprocess.run([os.path.join(build, "check_datafile"), os.path.join(data, "PURSFILE")],
                                capture_output=True, text=True)
        check(name + ": PURSFILE complete", result.returncode == 0, result.stdout.strip())
        extra = sorted(set(os.listdir(data)) - OWN_FILES)
        check(name + ": no file left behind", not extra, str(extra))

    states = {
        "menu": lambda: to_menu(),
        "typed date": lambda: (term.type("04-1"), term.wait_for("04-1")),
        "budget question": lambda: (to_menu(), term.type("2"), term.key("Enter"), term.type(" 2"),
                                    term.wait_for("Any changes?"), term.type("YR"),
                                    term.wait_for("Enter code"), term.type("AB"),
                                    term.wait_for("press <ENTER>.AB")),
        "save": lambda: (to_menu(), term.type("2"), term.key("Enter"), term.type(" 2"),
                         term.wait_for("Any changes?"), term.type("YR"), term.wait_for("Enter code"),
                         term.type("S%03d" % rng.randrange(1000)), term.key("Enter"), term.type("D"),
                         term.wait_for("Any changes?"), term.type("N"),
                         time.sleep(rng.uniform(0, 0.004))),
    }
    for round_ in range(args.rounds):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            for state, reach in states.items():
                name = "%s during %s (round %d)" % (sig.name, state, round_ + 1)
                try:
                    pid = start()
                    reach()
                    os.kill(pid, sig)
                    ended_cleanly(name)
                except (AssertionError, ProcessLookupError) as e:
                    check(name, False, str(e).split("\n")[0])
                    term.close()
                    term = tmuxterm.Term(data)

    # Control keys typed at the menu and in a typed line.
    try:
        pid = start()
        term.key("C-c", "C-\\", "C-z", "C-s", "C-q", "C-Pause")
        term.type("\b" * 8)  # whatever the keys put into the typed line
        to_menu()
        term.key("C-c", "C-\\", "C-z", "C-s", "C-q", "C-Pause")
        term.type("2")
        time.sleep(0.2)
        os.kill(pid, 0)
        rows = term.rows()
        check("control keys never break in", "MENU" in rows[4], "\n".join(rows))
        term.type("22222222")
        term.key("Enter")
        ended_cleanly("end after control keys")
    except (AssertionError, ProcessLookupError) as e:
        check("control keys never break in", False, str(e).split("\n")[0])
        term.close()
        term = tmuxterm.Term(data)

    # Resize storms.
    for state in ("menu", "typed line"):
        name = "resize storm at the %s" % state
        try:
            pid = start()
            if state == "menu":
                to_menu()
            else:
                term.type("04-1")
                term.wait_for("04-1")
            time.sleep(0.1)
            before = term.screen()
            for _ in range(args.resizes):
                w = rng.choice([rng.randrange(10, 80), rng.randrange(80, 200), 80])
                h = rng.choice([rng.randrange(3, 25), rng.randrange(25, 60), 25])
                term.tmux("resize-window", "-t", "main", "-x", str(w), "-y", str(h))
            term.tmux("resize-window", "-t", "main", "-x", "80", "-y", "25")
            deadline = time.monotonic() + 5
            while term.screen() != before and time.monotonic() < deadline:
                time.sleep(0.02)
            os.kill(pid, 0)
            after = term.screen()
            check(name + ": the screen is right again at 80x25", after == before,
                  "\nbefore:\n%s\nafter:\n%s" % (before, after))
            if state == "typed line":
                term.type("7-92")
                term.key("Enter")
                term.wait_for("MENU")
            term.type("222222222")
            term.key("Enter")
            ended_cleanly(name)
        except (AssertionError, ProcessLookupError) as e:
            check(name, False, str(e).split("\n")[0])
            term.close()
            term = tmuxterm.Term(data)

    term.close()
    shutil.rmtree(data, ignore_errors=True)
    print("signals and resize: %d passed, %d failed" % (check.passed, len(check.failed)))
    return 0 if not check.failed else 1


if __name__ == "__main__":
    sys.exit(main())
