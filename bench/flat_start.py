#!/usr/bin/env python3
"""pursly's start against the length of its register: the date's Enter until the menu, and the
peak memory, with a household's files after 1, 10 and 40 years of weekly use (write_fixture DIR
household YEARS, the register's mark in place as a start leaves it), and the first start of the
forty years before its mark is made; then `pursly --check` on the forty years' register beside
`hledger check` on the same file.

The bar: forty years' date-to-menu time within 1.3 times one year's, its memory within 1.2.
With --fail-over FACTOR the script fails when either ratio of the best runs (the least a start
took: the figure a loaded machine disturbs least) is above FACTOR, a bound for a loaded CI
machine that only a start reading the whole register again would pass. Usage:
  bench/flat_start.py [--build-dir build-bench] [--runs 11] [--years 1,10,40] [--fail-over F]
                      [--quick]
--quick: only the marked starts, no --check beside hledger (for the test bench_quick).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive  # noqa: E402
from ptyterm import Failed, pin_processors  # noqa: E402


def starts(build, years, runs, first_start=False):
    """The date-to-menu times and peak memories of runs starts on the household's files, and
    the register's size. The marked starts run one after the other in the same directory, as a
    household's do; each first start on a copy of the files made without a mark (a copy is
    another file, whose mark would not hold anyway)."""
    pursly = os.path.join(build, "pursly")
    dates, memories = [], []
    made = drive.prepare(build, "full", years, first_start)
    size = os.path.getsize(os.path.join(made, "PURSFILE.journal"))
    try:
        for run in range(runs):
            d = made + ".%d" % run if first_start else made
            if first_start:
                shutil.copytree(made, d)
            try:
                r = drive.pursly_run(pursly, d, 0, household=True)
                dates += r["date"]
                memories += r["memory"]
            finally:
                if first_start:
                    shutil.rmtree(d, ignore_errors=True)
    finally:
        shutil.rmtree(made, ignore_errors=True)
    return dates, memories, size


def timed(command, cwd, runs):
    """The least and the median wall time of runs runs of command; its last output line."""
    took, out = [], ""
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
        took.append(time.perf_counter() - start)
        out = (done.stdout or done.stderr).strip().splitlines()[-1:] or [""]
        out = "%s (exit %d)" % (out[0], done.returncode)
    return min(took), statistics.median(took), out


def tools_beside(build, years, runs):
    """pursly --check and hledger check on the household's register of years."""
    d = drive.prepare(build, "full", years, False)
    try:
        best, median, out = timed([os.path.join(build, "pursly"), "--check"], d, runs)
        print("pursly --check, %d years: %.1f ms (median %.1f): %s"
              % (years, 1000 * best, 1000 * median, out))
        if shutil.which("hledger"):
            best, median, out = timed(["hledger", "-f", "PURSFILE.journal", "check"], d, runs)
            print("hledger check, the same file: %.1f ms (median %.1f): %s"
                  % (1000 * best, 1000 * median, out))
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build-dir", default=os.path.join(here, "..", "build-bench"))
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--years", default="1,10,40")
    ap.add_argument("--fail-over", type=float, default=0.0, metavar="FACTOR")
    ap.add_argument("--quick", action="store_true")
    args = ap.parse_args()
    build = os.path.abspath(args.build_dir)
    placement = pin_processors()
    years = [int(y) for y in args.years.split(",")]
    print("pursly's start on a household's files: %d runs each; %s" % (args.runs, placement))
    print("%-34s %-30s %-24s %s" % ("register", "date Enter to menu", "peak resident", "size"))
    rows = {}
    try:
        cases = [(y, False) for y in years] + ([] if args.quick else [(max(years), True)])
        for y, first in cases:
            dates, memories, size = starts(build, y, max(3, args.runs // 3) if first else args.runs,
                                           first)
            rows[(y, first)] = (dates, memories)
            label = "%d year%s%s" % (y, "" if y == 1 else "s", ", first start" if first else "")
            print("%-34s %-30s %-24s %.2f MB" % (
                label, "%.2f ms (best %.2f)" % (1000 * statistics.median(dates), 1000 * min(dates)),
                "%d KiB (best %d)" % (statistics.median(memories), min(memories)), size / 1e6))
    except Failed as e:
        print("FAILED: %s" % e)
        print("flat_start: 0 passed, 1 failed")
        return 1

    longest, shortest = max(years), min(years)
    time_ratio = min(rows[(longest, False)][0]) / min(rows[(shortest, False)][0])
    memory_ratio = min(rows[(longest, False)][1]) / min(rows[(shortest, False)][1])
    median_ratio = (statistics.median(rows[(longest, False)][0]) /
                    statistics.median(rows[(shortest, False)][0]))
    print("%d years against %d: date to menu %.2f (medians %.2f), memory %.2f; bar 1.3 and 1.2"
          % (longest, shortest, time_ratio, median_ratio, memory_ratio))

    if not args.quick:
        tools_beside(build, longest, max(3, args.runs // 2))

    ok = not args.fail_over or (time_ratio <= args.fail_over and memory_ratio <= args.fail_over)
    if not ok:
        print("FAILED: a ratio above %.1f" % args.fail_over)
    print("flat_start: %d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
