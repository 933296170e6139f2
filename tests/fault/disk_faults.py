#!/usr/bin/env python3
"""Disk faults on the real pursprep in a real terminal (tmux), each at a closing save:
  - a full disk (a small tmpfs, filled up while the program waits at the menu): the program
    stops with "Disk full" and "Hit any key to return to system", exits non-zero, and the
    last good PURSFILE is left byte for byte;
  - a read-only data directory (the tmpfs remounted read-only): "Permission denied", the
    last good PURSFILE left;
  - a missing backup drive (DiskSetup 1, no drive A): "Disk not ready" once the main file
    is saved: PURSFILE holds the new data and loads.
The tmpfs cases need root (mount); without it they are skipped with that reason and the
read-only case uses a directory without write permission instead.
Ends with a "N passed, N failed" line (", N skipped" when some were skipped).

Usage: tests/fault/disk_faults.py [--build-dir BUILD]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))


def main():
    _, build, tmuxterm = fault_run.start(argparse.ArgumentParser(), "disk faults", 3)
    if tmuxterm is None:
        return 0

    root = os.geteuid() == 0
    passed, failed, skipped = 0, [], []

    def check(name, ok, detail=""):
        nonlocal passed
        if ok:
            passed += 1
        else:
            failed.append(name)
            print("FAILED: %s %s" % (name, detail), flush=True)

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    def loads(path):
        return subprocess.run([os.path.join(build, "check_datafile"), path],
                              capture_output=True).returncode == 0

    def session(data, before_save, expect, disk_setup_one=False):
        """Starts the program in data, reaches the menu, runs before_save(), then drives a
        closing save; returns (screen at the stop, exit status)."""
        term = tmuxterm.Term(data)
        try:
            term.run_cleared("sh -c '%s; echo \"EXIT\"\"=$?\"'" % os.path.join(build, "pursprep"))
            term.wait_for("Please enter the date (MM-DD-YY)")
            term.type("04-17-92")
            term.key("Enter")
            term.wait_for("MENU")
            before_save()
            term.type("2")
            term.key("Enter")
            term.type(" 2")
            term.wait_for("Any changes?")
            term.type("YR")
            term.wait_for("Enter code")
            term.type("NEW")
            term.key("Enter")
            term.type("D")
            term.wait_for("Any changes?")
            term.type("N")
            if disk_setup_one:
                term.wait_for("Place back-up disk in Drive A")
                term.type("D")
            shown = term.wait_for(expect)
            if os.environ.get("PURS_DEBUG"):
                print(shown)
            term.wait_for("Hit any key to return to system")
            term.type(" ")
            deadline = time.monotonic() + 10
            import re
            while time.monotonic() < deadline:
                m = re.search(r"EXIT=(\d+)", term.screen())
                if m:
                    return shown, int(m.group(1))
                time.sleep(0.02)
            return shown, None
        finally:
            term.close()

    def tmpfs(size):
        d = tempfile.mkdtemp(prefix="purs-disk-")
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s" % size, "tmpfs", d], check=True)
        return d

    def umount(d):
        # The terminal's server may still be leaving the directory: retry, then detach.
        for _ in range(50):
            if subprocess.run(["umount", d], capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        else:
            subprocess.run(["umount", "-l", d], check=False)
        shutil.rmtree(d, ignore_errors=True)

    # Full disk.
    if root:
        d = tmpfs("128k")
        try:
            subprocess.run([os.path.join(build, "write_fixture"), d, "small"], check=True)
            good = read(os.path.join(d, "PURSFILE"))

            def fill():
                os.mkdir(os.path.join(d, "fill"))
                subprocess.run(["dd", "if=/dev/zero", "of=%s/fill/filler" % d, "bs=4k"],
                               capture_output=True)
            try:
                shown, status = session(d, fill, "Disk full")
                check("full disk: \"Disk full\" shown", "Disk full" in shown)
                check("full disk: exits non-zero", status not in (None, 0), str(status))
                check("full disk: last good PURSFILE intact", read(os.path.join(d, "PURSFILE")) == good)
                extra = sorted(set(os.listdir(d)) - {"PURSFILE", "PURSFILE.BAK", "CLRVALUE", "fill"})
                check("full disk: no file left behind", not extra, str(extra))
            except AssertionError as e:
                check("full disk", False, str(e)[:1500])
        finally:
            umount(d)
    else:
        skipped.append("full disk (needs root to mount a small tmpfs)")

    # Read-only data directory.
    d = tmpfs("1m") if root else tempfile.mkdtemp(prefix="purs-ro-")
    try:
        subprocess.run([os.path.join(build, "write_fixture"), d, "small"], check=True)
        good = read(os.path.join(d, "PURSFILE"))
        if root:
            def make_read_only():
                subprocess.run(["mount", "-o", "remount,ro", d], check=True)
        else:
            def make_read_only():
                os.chmod(d, 0o555)
        try:
            shown, status = session(d, make_read_only, "Permission denied")
            check("read-only directory: \"Permission denied\" shown", "Permission denied" in shown)
            check("read-only directory: exits non-zero", status not in (None, 0), str(status))
            check("read-only directory: last good PURSFILE intact", read(os.path.join(d, "PURSFILE")) == good)
        except AssertionError as e:
            check("read-only directory", False, str(e)[:1500])
    finally:
        if root:
            umount(d)
        else:
            os.chmod(d, 0o755)
            shutil.rmtree(d, ignore_errors=True)

    # Missing backup drive.
    d = tempfile.mkdtemp(prefix="purs-drive-")
    try:
        subprocess.run([os.path.join(build, "write_fixture"), d, "small"], check=True)
        path = os.path.join(d, "PURSFILE")
        lines = read(path).split(b"\r\n")
        lines[1233] = b"1" + lines[1233][lines[1233].index(b","):]
        with open(path, "wb") as f:
            f.write(b"\r\n".join(lines))
        shutil.rmtree(os.path.join(d, "DRIVEA"), ignore_errors=True)
        old = read(path)
        try:
            shown, status = session(d, lambda: None, "Disk not ready", disk_setup_one=True)
            now = read(path)
            check("missing backup drive: \"Disk not ready\" shown", "Disk not ready" in shown)
            check("missing backup drive: exits non-zero", status not in (None, 0), str(status))
            check("missing backup drive: PURSFILE saved first (new data, loads)",
                  now != old and b'"NEW"' in now and loads(path))
        except AssertionError as e:
            check("missing backup drive", False, str(e)[:1500])
    finally:
        shutil.rmtree(d, ignore_errors=True)

    for s in skipped:
        print("skipped:", s)
    line = "disk faults: %d passed, %d failed" % (passed, len(failed))
    if skipped:
        line += ", %d skipped" % len(skipped)
    print(line)
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
