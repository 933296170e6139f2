"""A program killed at the n-th call of one system call: the command that runs it under strace,
which sends SIGKILL at that call, the wait that tells a run killed on the way from one that
reached a screen, and the loop of the fault scripts that kill pursly at each write of a file:
for each call, n = 1, 2, ... until a run gets through, the files put back before each run."""

import os
import re
import time

import tmuxterm

SIGKILLED = 128 + 9  # the shell's exit status of a program ended by SIGKILL


def under_strace(program, call, n):
    """The command line running program with SIGKILL sent at the n-th call (from 1)."""
    # LeakSanitizer cannot stop a traced process to look for leaks at its end: off for these
    # runs in the sanitizer build (the untraced runs still check).
    return ("ASAN_OPTIONS=detect_leaks=0 "
            "strace -f -o /dev/null -e trace=%s -e inject=%s:signal=KILL:when=%d %s" % (
                call, call, n, program))


def run_pursly(term, kill_at=None):
    """Starts pursly in term with an "EXIT=$?" line after it; under strace, killed at the
    (call, n) of kill_at, when given."""
    program = tmuxterm.binary("pursly")
    if kill_at is not None:
        program = under_strace(program, *kill_at)
    term.run_cleared("sh -c '%s; echo \"EXIT\"\"=$?\"'" % program)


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


def files(directory):
    """Every file of the data directory by name, with its bytes (the terminal's saved settings,
    which the shell writes there, left out)."""
    return {name: open(os.path.join(directory, name), "rb").read()
            for name in os.listdir(directory) if not name.startswith(".stty")}


def put_back(directory, saved):
    """The data directory made to hold exactly the files of saved, a files() of it."""
    for name in os.listdir(directory):
        if not name.startswith(".stty"):
            os.remove(os.path.join(directory, name))
    for name, content in saved.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(content)


def kill_at_each_call(test, calls, most, restore, run, after_kill):
    """For each call of calls and n = 1, 2, ... up to most, each a subtest of test: restore()
    puts the files back, then run((call, n)) returns the exit status of a killed run, or None
    once a run gets through (the call has no n-th call left to kill at, and the next call is
    taken). A killed run must have ended by SIGKILL; after_kill() then checks what it left.
    Fails when a call still killed its run at n = most. Returns how many runs were killed."""
    kills, done = 0, set()
    for call in calls:
        for n in range(1, most + 1):
            with test.subTest(call=call, n=n):
                restore()
                status = run((call, n))
                if status is None:
                    done.add(call)
                    break
                kills += 1
                test.assertEqual(status, SIGKILLED, test.term.screen())
                after_kill()
    test.assertEqual(done, set(calls), "a run got through after the kills")
    return kills
