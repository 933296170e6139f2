"""Clearing entries under a kill at each of its writes: the real pursly, in tmux, under strace,
which sends SIGKILL at the n-th call, for n = 1, 2, ... until a run gets through. A register
pursly wrote clears its entries in place (one write of the status bytes, then forced to the
disk); one written before entries were cleared (no room for the status) is rewritten whole
with the atomic write. After every kill the register is as it was before the reconcile or as
an unkilled one leaves it, byte for byte, the next start takes it, and both tools read it."""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import card_week  # noqa: E402
import fault_run  # noqa: E402
import killed_runs  # noqa: E402
import tmuxterm  # noqa: E402
from card_week import CHECKING, END_SESSION, PAY  # noqa: E402

REGISTER = "PURSFILE.journal"
# In place: the status bytes written, then forced to the disk. Rewritten: the atomic write's
# data forced to the disk, its temporary name made, the rename; the save of PURSFILE after
# them makes the same calls, and a kill there leaves the register cleared.
IN_PLACE = ("pwrite64", "fdatasync")
REWRITTEN = ("fsync", "linkat", "rename")


@unittest.skipUnless(shutil.which("strace"), "strace is not installed")
class ClearingUnderKills(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        card_week.write_fixture(self)
        self.start()
        card_week.pay_the_week(self)
        self.end(PAY)

    def start(self, kill_at=None):
        """pursly on the week's day, under strace when told where to kill it."""
        killed_runs.run_pursly(self.term, kill_at)
        if killed_runs.wait_exit_or(self.term, "Please enter the date (MM-DD-YY)") is None:
            self.type_line(card_week.DAY)

    def type_line(self, text):
        self.term.type(text)
        self.term.key("Enter")

    def end(self, bar_on):
        self.term.wait_for("* End Session")
        self.choose(END_SESSION, bar_on)
        self.assertEqual(self.wait_exit(), 0)

    def reconcile(self, kill_at=None):
        """The statement of the check, without the card payment: the two older entries ticked
        and recorded. The exit status of a killed run (at any step), or None."""
        self.start(kill_at)
        steps = (("* End Session", lambda: self.choose(CHECKING)),
                 ("Balance on the bank statement", lambda: self.type_line(card_week.STATEMENT)),
                 ("D=Done", lambda: [self.term.type(key) for key in "2 2 "]),
                 ("The balances agree.", lambda: self.term.type("D")),
                 ("The statement is recorded. Press any key.", lambda: self.term.type(" ")))
        for wait, keys in steps:
            status = killed_runs.wait_exit_or(self.term, wait)
            if status is not None:
                return status
            keys()
        self.end(CHECKING)
        return None

    def check_tools_read(self):
        for command in (["hledger", "-f", self.path(REGISTER), "check"],
                        ["ledger", "-f", self.path(REGISTER), "bal"]):
            if shutil.which(command[0]):
                subprocess.run(command, check=True, capture_output=True)
        cleared = subprocess.run(["hledger", "-f", self.path(REGISTER), "print", "--cleared"],
                                 check=True, capture_output=True, text=True).stdout
        return re.findall(r"^\S+ \* (.*?)  ;", cleared, re.M)

    def kills_leave_before_or_after(self, calls):
        before = killed_runs.files(self.dir)
        self.assertIsNone(self.reconcile())
        after = self.read(REGISTER)
        self.assertEqual(self.check_tools_read(), ["Opening balances", "(101) Payment MORTG chk 101"])

        def what_a_kill_leaves():
            self.assertIn(self.read(REGISTER), (before[REGISTER], after))
            self.check_tools_read()
            # The next start takes the register as it finds it: no report, no adjustment.
            self.start()
            self.end(0)
            self.assertIn(self.read(REGISTER), (before[REGISTER], after))
            check = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                                   capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stdout)

        kills = killed_runs.kill_at_each_call(
            self, calls, 12, lambda: killed_runs.put_back(self.dir, before),
            self.reconcile, what_a_kill_leaves)
        return before[REGISTER], after, kills

    def test_a_kill_at_the_in_place_write_leaves_the_register_before_or_after(self):
        before, after, kills = self.kills_leave_before_or_after(IN_PLACE)
        self.assertEqual(kills, 2)  # one at each call: the write and the sync
        # Only the status bytes changed: one in the header of each entry cleared.
        self.assertEqual(len(after), len(before))
        changed = [k for k in range(len(before)) if before[k] != after[k]]
        self.assertEqual([after[k:k + 1] for k in changed], [b"*", b"*"])
        self.assertEqual([before.rfind(b"\n", 0, k) + 12 for k in changed], changed)

    def test_a_kill_at_the_rewrite_of_an_older_register_leaves_it_before_or_after(self):
        old = re.sub(rb"(?m)^(\d{4}-\d\d-\d\d)   ", rb"\1 ", self.read(REGISTER))
        with open(self.path(REGISTER), "wb") as f:
            f.write(old)
        before, after, kills = self.kills_leave_before_or_after(REWRITTEN)
        self.assertGreaterEqual(kills, 3)
        self.assertEqual(after, old.replace(b"09-15 Opening", b"09-15 * Opening")
                         .replace(b"09-15 (101)", b"09-15 * (101)"))


if __name__ == "__main__":
    fault_run.main()
