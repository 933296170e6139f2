"""A program killed at the n-th call of one system call: the command that runs it under strace,
which sends SIGKILL at that call, and the wait that tells a run killed on the way from one that
reached a screen. For the fault scripts that kill pursly at each write of a file."""

import re
import time


def under_strace(program, call, n):
    """The command line running program with SIGKILL sent at the n-th call (from 1)."""
    # LeakSanitizer cannot stop a traced process to look for leaks at its end: off for these
    # runs in the sanitizer build (the untraced runs still check).
    return ("ASAN_OPTIONS=detect_leaks=0 "
            "strace -f -o /dev/null -e trace=%s -e inject=%s:signal=KILL:when=%d %s" % (
                call, call, n, program))


def wait_exit_or(term, text, timeout=10.0):
    """The exit status of a run started with an "EXIT=$?" line after it, once the screen shows
    that line, or None once it shows text."""
    deadline = time.monotonic() + timeout
    while True:
        screen = term.screen()
        found = re.search(r"EXIT=(\d+)", screen)
        if found:
            return int(found.group(1))
        if text in screen:
            return None
        if time.monotonic() > deadline:
            raise AssertionError("neither an exit nor %r; screen:\n%s" % (text, screen))
        time.sleep(0.02)
