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
is used. Usage:
  bench/drive.py [--build-dir build-bench] [--runs 15] [--idle 10] [--fixture full]
                 [--program pursprep|pursly] [--household YEARS [--first-start]] [--no-pin]

--household YEARS (pursly): the data directory of a household after YEARS years of weekly use
(write_fixture DIR household YEARS), PURSFILE and the register agreeing, so the date's Enter
leads straight to the menu; its register's mark is in place as a start leaves it, or, with
--first-start, not yet made (the start reads the whole register and makes it).

Unless told --no-pin, the driver runs on one processor and both programs on another, the same
for each, and the driver waits for the programs' output by polling, not by sleeping (why:
testing/py/ptyterm.py, the pseudo-terminal this driver shares with the fault tests).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing", "py"))
from ptyterm import DATE_QUESTION, Failed, Terminal, pin_processors  # noqa: E402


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


def pursly_run(pursly, cwd, idle, household=False):
    t = Terminal([pursly], cwd)
    try:
        r = {"start": [t.wait_text(DATE_QUESTION) - t.started]}
        if household:
            date_and_wait(t, r, b"12-0", b"7-26", b"MENU")
            t.settle()
        else:
            date_and_wait(t, r, b"12-0", b"7-26", b"REGISTER CHECK")
            # The register's opening, then its save: the entry and the file are forced to the
            # disk before the menu is sent, which on a busy disk outlasts a quiet spell, so the
            # menu is waited for, not the first byte.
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
        memory_and_end(t, r, b"2222")  # from Envelopes to End Session
        return r
    finally:
        t.close()


def prepare(build, fixture, household=0, first_start=False):
    """A data directory as the set-up program makes it, with the fixture's PURSFILE (or the
    household's files after that many years)."""
    d = tempfile.mkdtemp(prefix="purs-drive-")
    if household:
        subprocess.run([os.path.join(build, "write_fixture"), d, "household", str(household)]
                       + (["nomark"] if first_start else []), check=True)
        return d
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
    ap.add_argument("--household", type=int, default=0, metavar="YEARS",
                    help="pursly on a household's files after YEARS years")
    ap.add_argument("--first-start", action="store_true",
                    help="with --household: the register's mark not yet made")
    ap.add_argument("--no-pin", action="store_true", help="run unpinned, waiting in select")
    args = ap.parse_args()
    placement = "unpinned" if args.no_pin else pin_processors()
    build = os.path.abspath(args.build_dir)
    floor = os.path.join(build, "bench_floor")
    program = os.path.join(build, args.program)
    if args.household and args.program != "pursly":
        sys.exit("--household is pursly's")
    run_program = program_run
    if args.program == "pursly":
        run_program = lambda p, d, idle: pursly_run(p, d, idle, household=args.household > 0)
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
        d = prepare(build, args.fixture, args.household, args.first_start)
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
    what = args.program
    if args.household:
        what += " (a household of %d years%s)" % (
            args.household, ", its first start" if args.first_start else "")
    print("%s against the bare curses floor: %d runs each, alternating (%d program runs "
          "completed); %s" % (what, args.runs, len(results["program"]), placement))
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
