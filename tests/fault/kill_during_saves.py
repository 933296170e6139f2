#!/usr/bin/env python3
"""Crash safety of saves: starts the real pursprep in a pseudo-terminal again and again,
drives it to a save (Display Budget, correct the first item's code, no more changes: the
closing save writes PURSFILE and PURSFILE.BAK) and kills it with SIGKILL at a random moment
in the save. After every kill:
  - PURSFILE is complete and loads (bench's check_datafile: 1235 CRLF lines, read back
    by the program's own reader) and holds either the old or the new data, byte for byte
    (the new data is what an unkilled run from the same directory writes);
  - PURSFILE.BAK is absent, the old backup or the new data;
  - a temporary file left by the kill is counted, and the next run must save cleanly over
    it and leave none.
The kill moments are spread over 0..1.5 times the save's measured duration, so both
outcomes occur. After a kill that breaks any of these, the data directory is kept in
BUILD/crashes/. Ends with a "N passed, N failed" line.

Usage: tests/fault/kill_during_saves.py [--kills 120] [--build-dir BUILD]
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
import ptyterm  # noqa: E402

# A killed program leaves its lock file; the next start simply locks it again.
OWN_FILES = {"PURSFILE", "PURSFILE.BAK", "CLRVALUE", "PURSFILE.LCK"}


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def to_save(t, code):
    """Drives a started program to the moment before the save key; returns that key."""
    t.wait_text(ptyterm.DATE_QUESTION)
    for c in b"04-17-92\r":
        os.write(t.master, bytes([c]))
    t.wait_text(b"MENU")
    # Typed ahead: the program reads them in order, as from a fast typist.
    os.write(t.master, b"2\r 2YR" + code + b"\rD")
    t.settle()
    return b"N"


def reference(build, src, code):
    """An unkilled run from a copy of src: (new PURSFILE, new backup, save seconds)."""
    ref = tempfile.mkdtemp(prefix="purs-ref-")
    try:
        for name in os.listdir(src):
            shutil.copy2(os.path.join(src, name), ref)
        t = ptyterm.Terminal([os.path.join(build, "pursprep")], ref)
        try:
            key = to_save(t, code)
            t.settle()
            mark = len(t.output)
            sent = time.perf_counter()
            os.write(t.master, key)
            t.back_at_menu(mark)
            took = time.perf_counter() - sent
            os.write(t.master, b"222222222")
            t.end(b"\r")
        finally:
            t.close()
        return read(os.path.join(ref, "PURSFILE")), read(os.path.join(ref, "PURSFILE.BAK")), took
    finally:
        shutil.rmtree(ref, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=120)
    ap.add_argument("--seed", type=int, default=None)
    args, build = fault_run.command_line(ap)
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="purs-kill-")
    subprocess.run([os.path.join(build, "write_fixture"), data, "small"], check=True)

    passed = failed = 0
    outcomes = {"old": 0, "new": 0}
    leftovers = 0
    faults = []
    for i in range(args.kills):
        code = b"K%03d" % i
        old, old_bak = read(os.path.join(data, "PURSFILE")), read(os.path.join(data, "PURSFILE.BAK"))
        try:
            new, new_bak, took = reference(build, data, code)
        except ptyterm.Failed as e:
            faults.append("reference run %d: %s" % (i, e))
            failed += 1
            continue
        t = ptyterm.Terminal([os.path.join(build, "pursprep")], data)
        try:
            key = to_save(t, code)
            t.settle()
            delay = rng.uniform(0, 1.5 * took)
            os.write(t.master, key)
            end = time.perf_counter() + delay
            while time.perf_counter() < end:
                pass
            t.proc.send_signal(signal.SIGKILL)
            t.proc.wait()
        except ptyterm.Failed as e:
            faults.append("run %d: %s" % (i, e))
            failed += 1
            continue
        finally:
            t.close()
        now, now_bak = read(os.path.join(data, "PURSFILE")), read(os.path.join(data, "PURSFILE.BAK"))
        extra = sorted(set(os.listdir(data)) - OWN_FILES)
        check = subprocess.run([os.path.join(build, "check_datafile"), os.path.join(data, "PURSFILE")],
                               capture_output=True, text=True)
        problems = []
        if check.returncode != 0:
            problems.append(check.stdout.strip())
        if now == old:
            outcomes["old"] += 1
        elif now == new:
            outcomes["new"] += 1
        else:
            problems.append("PURSFILE is neither the old nor the new data")
        if now_bak not in (None, old_bak, new_bak):
            problems.append("PURSFILE.BAK is neither absent, the old nor the new backup")
        if extra:
            leftovers += 1
        if problems:
            failed += 1
            faults.append("kill %d after %.2f ms: %s" % (i, delay * 1000, "; ".join(problems)))
            keep = os.path.join(build, "crashes", "kill-%d" % i)  # out of the source tree
            shutil.copytree(data, keep, dirs_exist_ok=True)
        else:
            passed += 1
    # The next start after the last kill saves over any leftover and leaves none behind.
    try:
        reference_dir_files = None
        t = ptyterm.Terminal([os.path.join(build, "pursprep")], data)
        try:
            os.write(t.master, b"")
            key = to_save(t, b"LAST")
            mark = len(t.output)
            os.write(t.master, key)
            t.back_at_menu(mark)
            os.write(t.master, b"222222222")
            t.end(b"\r")
        finally:
            t.close()
        reference_dir_files = sorted(set(os.listdir(data)) - OWN_FILES)
        if reference_dir_files:
            failed += 1
            faults.append("after a clean save, left in the data directory: %s" % reference_dir_files)
        else:
            passed += 1
    except ptyterm.Failed as e:
        failed += 1
        faults.append("clean run after the kills: %s" % e)
    shutil.rmtree(data, ignore_errors=True)

    print("kills: %d; PURSFILE afterwards held the old data %d times, the new data %d times; "
          "a temporary file was left by %d kills" % (args.kills, outcomes["old"], outcomes["new"], leftovers))
    for f in faults:
        print("FAILED:", f)
    print("kill during saves: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
