"""The bank statement's import under a kill at each of its writes: the real pursly, in tmux,
under strace, which sends SIGKILL at the n-th call, for n = 1, 2, ... until a run gets through.
The import writes the matched entries' bank ids (the atomic rewrite), clears them in place,
remembers a payee, appends its new entries and saves PURSFILE. After every kill the next start
takes what it finds, the same statement imported again to its end records every transaction
once and once only, and PURSFILE, the register and both tools agree."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import card_week  # noqa: E402
import fault_run  # noqa: E402
import killed_runs  # noqa: E402
import pursly_steps  # noqa: E402
import tmuxterm  # noqa: E402
from card_week import END_SESSION, PAY  # noqa: E402
from pursly_steps import IMPORT  # noqa: E402

REGISTER = "PURSFILE.journal"
# The writes made durable: each atomic write's data forced to the disk and its rename, the
# clearing in place and its sync, the appends' syncs and PURSFILE's save.
CALLS = ("fsync", "fdatasync", "rename", "pwrite64")

# The week's check and card payment, which the register has, and two the bank adds: a shop
# whose payee is remembered for MORTG and a refund, income.
STATEMENT = pursly_steps.ofx_statement([
    ("K1", "19920915", -300.00, "CHECK 101", "101"),
    ("K2", "19920915", -87.45, "CARD"),
    ("K3", "19920914", -12.00, "CORNER SHOP"),
    ("K4", "19920915", 25.00, "REFUND"),
], 237.89, "19920901", "19920915", account="77")
IDS = ("K1", "K2", "K3", "K4")


@unittest.skipUnless(shutil.which("strace"), "strace is not installed")
class ImportUnderKills(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        card_week.write_fixture(self)
        self.start(to_menu=False)
        card_week.pay_the_week(self)
        self.end(PAY)
        with open(self.path("bank.ofx"), "w") as f:
            f.write(STATEMENT)
        with open(self.path("PURSFILE.payees"), "w") as f:
            f.write("corner = MORTG\n")

    def start(self, kill_at=None, to_menu=True):
        """pursly on the week's day, under strace when told where to kill it. With to_menu,
        True once at the menu (past whatever the start has to say of the last run), False when
        killed on the way."""
        killed_runs.run_pursly(self.term, kill_at)
        if killed_runs.wait_exit_or(self.term, "Please enter the date (MM-DD-YY)") is not None:
            return False
        self.term.type(card_week.DAY)
        self.term.key("Enter")
        while to_menu:
            deadline = time.monotonic() + 10
            while True:
                screen = self.term.screen()
                if "EXIT=" in screen:
                    return False
                if "ress any key" in screen or "* End Session" in screen:
                    break
                self.assertLess(time.monotonic(), deadline, screen)
                time.sleep(0.02)
            if "ress any key" not in screen:
                return True
            self.term.type(" ")
            self.term.wait_gone("ress any key")
        return True

    def end(self, bar_on):
        self.term.wait_for("* End Session")
        self.choose(END_SESSION, bar_on)
        self.assertEqual(self.wait_exit(), 0)

    def shown(self, *texts):
        """The first of texts the screen shows, or the exit status of a run that ended."""
        deadline = time.monotonic() + 10
        while True:
            screen = self.term.screen()
            ended = re.search(r"EXIT=(\d+)", screen)
            if ended:
                return int(ended.group(1))
            for text in texts:
                if text in screen:
                    return text
            self.assertLess(time.monotonic(), deadline, screen)
            time.sleep(0.02)

    def import_statement(self, kill_at=None):
        """The statement imported as proposed, the reconcile after it left with Z: None when
        the run got through (or found the statement recorded already), else the killed run's
        exit status."""
        if not self.start(kill_at):
            return self.shown()
        self.choose(IMPORT)
        steps = (("Statement file (ENTER=bank.ofx)", lambda: self.term.key("Enter")),
                 ("A=All", lambda: self.term.type("A")),
                 ("as the list shows it? (Y/N)", lambda: self.term.type("Y")),
                 ("The statement is imported. Press any key.", lambda: self.term.type(" ")),
                 ("D=Done", lambda: self.term.type("Z")))
        nothing_new = "are recorded already. Press any key."
        for wait, keys in steps:
            found = self.shown(wait, nothing_new)
            if isinstance(found, int):
                return found
            if found == nothing_new:
                self.term.type(" ")
                break
            keys()
        self.end(IMPORT)
        return None

    def check_books(self):
        """Every transaction of the statement recorded once; PURSFILE and the register agree;
        both tools read it. The register's text."""
        register = self.read(REGISTER).decode()
        self.assertEqual(sorted(re.findall(r"^    ; bank: (\S+)$", register, re.M)), list(IDS))
        check = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        for command in (["hledger", "-f", self.path(REGISTER), "check"],
                        ["ledger", "-f", self.path(REGISTER), "bal"]):
            if shutil.which(command[0]):
                subprocess.run(command, check=True, capture_output=True)
        return register

    def test_a_kill_at_any_write_records_no_transaction_twice(self):
        before = killed_runs.files(self.dir)
        self.assertIsNone(self.import_statement())
        whole = self.check_books()

        def what_a_kill_leaves():
            # The same file again, to its end: what the killed run recorded is not recorded
            # again, and what it did not is.
            self.assertIsNone(self.import_statement())
            register = self.check_books()
            self.assertEqual(len(re.findall(r"; pursly: \d+ payment", register)),
                             len(re.findall(r"; pursly: \d+ payment", whole)))

        kills = killed_runs.kill_at_each_call(
            self, CALLS, 15, lambda: killed_runs.put_back(self.dir, before),
            self.import_statement, what_a_kill_leaves)
        self.assertGreaterEqual(kills, 6)


if __name__ == "__main__":
    fault_run.main()
