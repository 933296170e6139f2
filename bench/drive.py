#!/usr/bin/env python3
"""Measures pursprep (or pursly, with --program pursly) in a real 80x25 pseudo-terminal
against the bare curses floor (bench_floor), alternating the two over repeated runs in the
same session.

Figures, for the program (P) and the floor (F):
  start      spawn until the first screen is on the terminal: P the date question
             "Please enter the date (MM-DD-YY)", F its full 80x25 screen
  date       P: the date's Enter until "MENU" shows (pursly: until its first screen after
             the date, the register check on a fresh directory) (F: its key response, the
             same work of answering one key)
  move       one menu move ("2" or "8", seven per run): time until the terminal update is
             complete, and bytes
  char       one typed character (four per run): time and bytes (P at the date question)
  redraw     a full screen drawn in answer to a key: P the 38-item budget sheet (pursly:
             the envelope sheet), F 'R' (curses' full repaint); bytes
  end        the End Session Enter (F: Enter) until the process has exited
  memory     peak resident set (VmHWM) just before the end
  idle       CPU ticks used while waiting at the menu for --idle seconds (once)

Output: medians with min-max, and the ratio P/F of each figure. Only the standard library
is used (pty, select). Usage:
  bench/drive.py [--build-dir build-bench] [--runs 15] [--idle 10] [--fixture full]
                 [--program pursprep|pursly] [--no-pin]

Unless told --no-pin, the driver runs on one processor and both programs on another, the same
for each, and the driver waits for the programs' output by polling, not by sleeping. On a
virtual machine both matter more than anything measured: a sleeping driver is woken only when
the host gets round to its processor again (up to several milliseconds, at random), and a
program that has run on many processors makes its end wait until each of them has dropped its
page tables, each one woken for it in turn. Either would be counted against the program or the
floor by chance.
"""
import argparse
import os
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import fcntl
import termios

DATE_QUESTION = b"Please enter the date (MM-DD-YY)"
ESCAPES = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()*+][0-9A-Za-z]|[=>78DEHMNOc])|[\x00-\x08\x0e-\x1f]")
QUIET = 0.05      # an update is complete when the terminal has been quiet this long
TIMEOUT = 10.0
PROGRAM_CPU = None  # the processor the programs run on, when pinned


class Failed(Exception):
    pass


class Terminal:
    """A program on the slave side of an 80x25 pty; we hold the master."""

    def __init__(self, argv, cwd):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LINES="25", COLUMNS="80")
        self.master = master
        self.output = bytearray()
        self.started = time.perf_counter()
        pin = None if PROGRAM_CPU is None else (lambda: os.sched_setaffinity(0, {PROGRAM_CPU}))
        self.proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                                     stderr=slave, start_new_session=True, close_fds=True,
                                     preexec_fn=pin)
        os.close(slave)

    def _read(self, timeout):
        if not wait_readable([self.master], timeout):
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        now = time.perf_counter()
        self.output += data
        return now if data else -1.0

    def wait_text(self, text, since=0):
        """Time at which text first shows in the output after offset since."""
        deadline = time.perf_counter() + TIMEOUT
        if text in ESCAPES.sub(b"", bytes(self.output[since:])):
            return time.perf_counter()
        while time.perf_counter() < deadline:
            t = self._read(deadline - time.perf_counter())
            if t is None or t < 0:
                break
            if text in ESCAPES.sub(b"", bytes(self.output[since:])):
                return t
        tail = ESCAPES.sub(b" ", bytes(self.output[since:]))[-600:]
        raise Failed("%r did not show within %.0f s; the terminal showed: %r"
                     % (text.decode(), TIMEOUT, tail))

    def back_at_menu(self, since):
        """Waits for the menu after a closing save, declining the print offer that appears
        when a printer is fitted."""
        deadline = time.perf_counter() + TIMEOUT
        while time.perf_counter() < deadline:
            shown = ESCAPES.sub(b"", bytes(self.output[since:]))
            if b"MENU" in shown:
                return
            if b"Do you want to print this page" in shown:
                os.write(self.master, b"N")
                since = len(self.output)
            self._read(0.05)
        raise Failed("the menu did not come back after the save")

    def settle(self):
        """Reads until the terminal has been quiet for QUIET seconds; returns the time of
        the last byte (None when nothing came)."""
        last = None
        while True:
            t = self._read(QUIET)
            if t is None or t < 0:
                return last
            last = t

    def key(self, data):
        """Sends keys and waits for the whole update: (seconds to its last byte, bytes)."""
        self.settle()
        mark = len(self.output)
        sent = time.perf_counter()
        os.write(self.master, data)
        last = self.settle()
        if last is None:
            raise Failed("no answer to %r" % data)
        return last - sent, len(self.output) - mark

    def vm_hwm_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def end(self, data):
        """Sends the last key; seconds until the process has exited. The exit is seen the
        moment it happens (a pidfd becomes readable), not at the next look."""
        self.settle()
        pidfd = os.pidfd_open(self.proc.pid)
        try:
            sent = time.perf_counter()
            os.write(self.master, data)
            deadline = sent + TIMEOUT
            while True:
                left = deadline - time.perf_counter()
                if left <= 0:
                    raise Failed("did not exit")
                ready = wait_readable([self.master, pidfd], left)
                now = time.perf_counter()
                if pidfd in ready:
                    self.proc.wait()
                    return now - sent
                if self.master in ready:
                    try:
                        self.output += os.read(self.master, 65536)
                    except OSError:
                        pass
        finally:
            os.close(pidfd)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)


def wait_readable(fds, timeout):
    """The descriptors of fds that are readable, waiting at most timeout seconds: by polling
    when the driver is pinned (see above), else by sleeping in select."""
    if PROGRAM_CPU is None:
        return select.select(fds, [], [], timeout)[0]
    deadline = time.perf_counter() + timeout
    while True:
        ready = select.select(fds, [], [], 0)[0]
        if ready or time.perf_counter() >= deadline:
            return ready


def pin_processors():
    """Puts the driver on one processor and the programs on another (the last two this
    process may use); leaves everything unpinned when there are fewer than two."""
    global PROGRAM_CPU
    usable = sorted(os.sched_getaffinity(0))
    if len(usable) < 2:
        return "unpinned (one processor)"
    driver, PROGRAM_CPU = usable[-2], usable[-1]
    os.sched_setaffinity(0, {driver})
    return "driver on processor %d, programs on processor %d" % (driver, PROGRAM_CPU)


def keys(t, r, name, sequence):
    """Sends each key of sequence, keeping every response time and byte count."""
    for k in sequence:
        took, count = t.key(bytes([k]))
        r.setdefault(name, []).append(took)
        r.setdefault(name + "_bytes", []).append(count)


def idle_ticks(t, r, idle):
    """CPU ticks used while the program waits for idle seconds (when idle is not 0)."""
    if idle:
        before = t.cpu_ticks()
        time.sleep(idle)
        r["idle_ticks"] = [t.cpu_ticks() - before]


def date_and_wait(t, r, typed, after, shown):
    """Types the rest of the date after the measured characters, then times its Enter until
    shown is on the terminal."""
    keys(t, r, "char", typed)
    for c in after:
        t.key(bytes([c]))
    t.settle()
    mark = len(t.output)
    sent = time.perf_counter()
    os.write(t.master, b"\r")
    r["date"] = [t.wait_text(shown, mark) - sent]


def memory_and_end(t, r, to_end):
    """Moves the bar to End Session, notes the peak memory and times the last Enter."""
    os.write(t.master, to_end)
    t.settle()
    r["memory"] = [t.vm_hwm_kib()]
    r["end"] = [t.end(b"\r")]


def floor_run(floor, cwd, idle):
    t = Terminal([floor], cwd)
    try:
        r = {"start": [t.wait_text(DATE_QUESTION) - t.started]}
        keys(t, r, "char", b"04-1")
        keys(t, r, "move", b"2828282")
        r["date"] = r["move"]
        keys(t, r, "redraw", b"R")
        idle_ticks(t, r, idle)
        r["memory"] = [t.vm_hwm_kib()]
        r["end"] = [t.end(b"\r")]
        return r
    finally:
        t.close()


def program_run(pursprep, cwd, idle):
    t = Terminal([pursprep], cwd)
    try:
        r = {"start": [t.wait_text(DATE_QUESTION) - t.started]}
        date_and_wait(t, r, b"04-1", b"7-92", b"MENU")
        keys(t, r, "move", b"2828282")   # ends on Display Budget
        idle_ticks(t, r, idle)
        # Display Budget: the week question (its explanation first), then the full sheet.
        t.key(b"\r")
        t.key(b" ")
        keys(t, r, "redraw", b"2")
        mark = len(t.output)
        t.key(b"N")               # no changes: the save, then the menu
        t.back_at_menu(mark)
        memory_and_end(t, r, b"222222222")
        return r
    finally:
        t.close()


def pursly_run(pursly, cwd, idle):
    t = Terminal([pursly], cwd)
    try:
        r = {"start": [t.wait_text(DATE_QUESTION) - t.started]}
        date_and_wait(t, r, b"12-0", b"7-26", b"REGISTER CHECK")
        # The register's opening, then its save: the entry and the file are forced to the disk
        # before the menu is sent, which on a busy disk outlasts a quiet spell, so the menu is
        # waited for, not the first byte.
        t.settle()
        mark = len(t.output)
        os.write(t.master, b" ")
        t.back_at_menu(mark)
        keys(t, r, "move", b"2828282")   # ends on Pay a bill or spend
        idle_ticks(t, r, idle)
        t.key(b"22")              # Envelopes
        keys(t, r, "redraw", b"\r")
        mark = len(t.output)
        t.key(b"Z")
        t.wait_text(b"MENU", mark)
        memory_and_end(t, r, b"2222222")
        return r
    finally:
        t.close()


def prepare(build, fixture):
    """A data directory as the set-up program makes it, with the fixture's PURSFILE."""
    d = tempfile.mkdtemp(prefix="purs-drive-")
    pursconf = os.path.join(build, "pursconf")
    made = False
    if os.path.exists(pursconf):
        made = subprocess.run([pursconf, "--defaults"], cwd=d, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        made = made and os.path.exists(os.path.join(d, "PURSFILE"))
    if fixture != "defaults" or not made:
        subprocess.run([os.path.join(build, "write_fixture"), d,
                        "blank" if fixture == "defaults" else fixture], check=True)
    return d


def fmt(values, unit):
    if not values:
        return "-"
    scale = {"ms": 1000.0, "B": 1, "KiB": 1, "ticks": 1}[unit]
    v = [x * scale for x in values]
    med = statistics.median(v)
    if unit == "ms":
        return "%8.2f ms (%.2f-%.2f)" % (med, min(v), max(v))
    return "%8d %s (%d-%d)" % (med, unit, min(v), max(v))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build-dir", default=os.path.join(here, "..", "build-bench"))
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--idle", type=float, default=10.0, help="seconds idle at the menu (once)")
    ap.add_argument("--fixture", default="full", choices=["defaults", "blank", "small", "full"])
    ap.add_argument("--program", default="pursprep", choices=["pursprep", "pursly"])
    ap.add_argument("--no-pin", action="store_true", help="run unpinned, waiting in select")
    args = ap.parse_args()
    placement = "unpinned" if args.no_pin else pin_processors()
    build = os.path.abspath(args.build_dir)
    floor = os.path.join(build, "bench_floor")
    program = os.path.join(build, args.program)
    run_program = pursly_run if args.program == "pursly" else program_run
    for p in (floor, program):
        if not os.path.exists(p):
            sys.exit("missing %s (build the bench targets first)" % p)

    results = {"program": [], "floor": []}
    failures = []
    floor_dir = tempfile.mkdtemp(prefix="purs-floor-")
    for run in range(args.runs):
        idle = args.idle if run == 0 else 0
        try:
            results["floor"].append(floor_run(floor, floor_dir, idle))
        except Failed as e:
            failures.append("floor: %s" % e)
        d = prepare(build, args.fixture)
        try:
            results["program"].append(run_program(program, d, idle))
        except Failed as e:
            failures.append("program run %d: %s" % (run + 1, e))
        finally:
            shutil.rmtree(d, ignore_errors=True)
    shutil.rmtree(floor_dir, ignore_errors=True)

    rows = [("start", "time to interactive", "ms"), ("date", "date Enter to menu", "ms"),
            ("move", "menu move response", "ms"), ("char", "typed character response", "ms"),
            ("redraw", "full redraw response", "ms"), ("end", "End Session Enter to exit", "ms"),
            ("memory", "peak resident (VmHWM)", "KiB"), ("move_bytes", "bytes per menu move", "B"),
            ("char_bytes", "bytes per typed character", "B"),
            ("redraw_bytes", "bytes per full redraw", "B"), ("idle_ticks", "CPU ticks idle", "ticks")]
    print("%s against the bare curses floor: %d runs each, alternating (%d program runs "
          "completed); %s" % (args.program, args.runs, len(results["program"]), placement))
    print("%-28s %-32s %-32s %s" % ("figure", "program", "floor", "ratio"))
    for key, label, unit in rows:
        p = [v for r in results["program"] if key in r for v in r[key]]
        f = [v for r in results["floor"] if key in r for v in r[key]]
        ratio = "%.2f" % (statistics.median(p) / statistics.median(f)) if p and f and statistics.median(f) else "-"
        print("%-28s %-32s %-32s %s" % (label, fmt(p, unit), fmt(f, unit), ratio))
    for f in failures:
        print("FAILED:", f)
    ok = len(results["program"]) == args.runs and len(results["floor"]) == args.runs
    print("drive: %d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
