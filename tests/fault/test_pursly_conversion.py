"""The conversion of a register in the old accounts (savings:CODE, a loan only in the "loan:"
comments, the principal spent) under a kill at each of its writes: the real pursly, in tmux,
under strace, which sends SIGKILL at the n-th fsync, linkat or rename, for n = 1, 2, ... until a
run gets through: before and after each file's data is forced to the disk, before its name is
made and before it takes the register's or the old copy's name, and after. After every kill the register is the old
text or the converted one, byte for byte, the old copy absent or the old text, and the next
start finishes the conversion: the converted register, the old text beside it, no temporary
file left, and both tools read the register. The fixture (old_accounts/) is a week pursly
wrote in the old accounts: its opening, a deposit and a mortgage payment, with its PURSFILE."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import killed_runs  # noqa: E402
import tmuxterm  # noqa: E402

REGISTER = "PURSFILE.journal"
OLD_COPY = "PURSFILE.journal.old"
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "old_accounts")
SENTENCE = "the old register is kept as PURSFILE.journal.old."
# The calls of the atomic write whose moment decides what a kill leaves: the data forced to the
# disk (a kill while it is written leaves an unnamed file that vanishes), the temporary name
# made, the rename, the directory forced to the disk. Nothing before the conversion makes them.
CALLS = ("fsync", "linkat", "rename")


@unittest.skipUnless(shutil.which("strace"), "strace is not installed")
class ConversionUnderKills(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        subprocess.run([tmuxterm.binary("write_fixture"), self.dir, "small"], check=True)
        for name in ("PURSFILE", REGISTER):
            shutil.copy(os.path.join(FIXTURE, name), self.path(name))
        with open(self.path(REGISTER), "rb") as f:
            self.old = f.read()

    def run_pursly(self, kill_at=None):
        """pursly started on the fixture's day, under strace when told where to kill it."""
        killed_runs.run_pursly(self.term, kill_at)
        # A kill may come before the date is asked (the lock, the data file's reading).
        if self.wait_exit_or("Please enter the date (MM-DD-YY)") is None:
            self.type_date()

    def type_date(self):
        """Types the day's date. Under strace on a loaded machine a key typed as the question
        appears can go missing; the question then shows what it got, and the date is typed
        again once it asks anew."""
        for _ in range(5):
            self.term.type("12-21-26")
            self.term.key("Enter")
            deadline = time.monotonic() + 10
            while True:
                screen = self.term.screen()
                if "Your entry was" in screen:
                    self.term.type(" ")
                    self.term.wait_for("Please enter the date (MM-DD-YY)")
                    break
                if "Please enter the date" not in screen or re.search(r"EXIT=\d+", screen):
                    return
                if time.monotonic() > deadline:
                    raise AssertionError("the date was not taken; screen:\n" + screen)
                time.sleep(0.02)
        self.fail("the date was never taken")

    def files(self):
        return sorted(name for name in os.listdir(self.dir) if name.startswith(REGISTER))

    def finish(self):
        """A start without strace: the conversion said (when still due), then the menu."""
        self.run_pursly()
        deadline = time.monotonic() + 10
        while "* End Session" not in self.term.screen():
            if SENTENCE in self.term.screen():
                self.term.type(" ")
                self.term.wait_gone(SENTENCE)
            self.assertLess(time.monotonic(), deadline, self.term.screen())
            time.sleep(0.02)
        self.choose(7)
        self.assertEqual(self.wait_exit(), 0)

    def test_a_kill_at_any_write_of_the_conversion_loses_nothing(self):
        # pursly --check compares the old register as the start will convert it, writing
        # nothing.
        check = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                               capture_output=True, text=True)
        self.assertEqual((check.returncode, check.stdout),
                         (0, "PURSFILE and PURSFILE.journal agree: 3 entries, the last of "
                             "2026-12-21.\n"))
        self.assertEqual(self.files(), [REGISTER])
        # An unkilled run: what the converted register is.
        self.run_pursly()
        self.term.wait_for(SENTENCE)
        self.term.type(" ")
        self.term.wait_for("* End Session")
        self.choose(7)
        self.assertEqual(self.wait_exit(), 0)
        converted = self.read(REGISTER)
        self.assertEqual(self.read(OLD_COPY), self.old)
        self.assertNotIn(b"savings:EMERG ", converted.replace(b"assets:savings:", b""))
        self.assertIn(b"liabilities:loan:MORTG", converted)
        self.assertNotIn(b"loan: ", converted)
        self.assertEqual(self.files(), [REGISTER, OLD_COPY])

        def restore():
            for name in self.files():
                os.remove(self.path(name))
            with open(self.path(REGISTER), "wb") as f:
                f.write(self.old)
            shutil.copy(os.path.join(FIXTURE, "PURSFILE"), self.path("PURSFILE"))

        def converted_or_killed(kill_at):
            self.run_pursly(kill_at=kill_at)
            # The conversion's sentence waits for a key: a run that gets there unkilled has
            # made every write of the conversion.
            status = self.wait_exit_or(SENTENCE)
            if status is None:
                self.term.type(" ")
                self.term.wait_for("* End Session")
                self.choose(7)
                self.wait_exit()
            return status

        def what_a_kill_leaves():
            self.assertIn(self.read(REGISTER), (self.old, converted))
            if os.path.exists(self.path(OLD_COPY)):
                self.assertEqual(self.read(OLD_COPY), self.old)
            self.finish()
            self.assertEqual(self.read(REGISTER), converted)
            self.assertEqual(self.read(OLD_COPY), self.old)
            self.assertEqual(self.files(), [REGISTER, OLD_COPY])
            for command in (["hledger", "-f", self.path(REGISTER), "check"],
                            ["ledger", "-f", self.path(REGISTER), "bal"]):
                if shutil.which(command[0]):
                    subprocess.run(command, check=True, capture_output=True)

        kills = killed_runs.kill_at_each_call(self, CALLS, 8, restore, converted_or_killed,
                                              what_a_kill_leaves)
        self.assertGreaterEqual(kills, 8, "a kill at each call of the two writes")

    def wait_exit_or(self, text):
        """The exit status of a killed run, or None once the screen shows text."""
        return killed_runs.wait_exit_or(self.term, text)

if __name__ == "__main__":
    fault_run.main()
