"""pursly as a household meets it when things go wrong: a save that fails after the register's
entry was written, and the next start that must say so without losing the entry."""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402
import test_pursly_week as week  # noqa: E402

END_SESSION = 7


class PurslyHousehold(tmuxterm.DataDirTest):
    prepare_budget_and_income = week.PurslyWeek.prepare_budget_and_income
    open_pursly_on_its_first_day = week.PurslyWeek.open_pursly_on_its_first_day

    def start_pursly(self, date, limit_blocks=None):
        program = tmuxterm.binary("pursly")
        if limit_blocks is not None:  # files of at most this many blocks of 1024 bytes
            program = "(ulimit -f %d; exec %s)" % (limit_blocks, program)
        self.term.run("clear")  # no earlier exit status left on the screen
        self.run_in_shell(program)
        self.answer("Please enter the date (MM-DD-YY)", date)

    def end_session(self):
        self.term.wait_for("* End Session")
        self.choose(END_SESSION)
        self.assertEqual(self.wait_exit(), 0)

    def test_a_save_that_fails_after_the_entry_is_reported_at_the_next_start(self):
        self.open_pursly_on_its_first_day()
        self.end_session()

        # A file-size limit the register's entry stays under and PURSFILE does not: the
        # deposit's entry is written, PURSFILE cannot be saved. (A directory that cannot be
        # written is refused before the deposit is asked.)
        self.assertGreater(len(self.read("PURSFILE")), 4096)
        self.start_pursly("12-07-26", limit_blocks=4)
        self.term.wait_for("* End Session")
        self.term.key("Enter")
        self.answer("Income from PAY this week (ENTER=1200.00) (Z=Menu)", "")
        self.answer("Amount of it to put in savings (ENTER=0) (Z=Menu)", "")
        # The save fails: the deposit is never said to be made.
        shown = self.term.wait_for("Hit any key to return to system")
        self.assertNotIn("The deposit is made.", shown)
        self.term.type(" ")
        self.assertEqual(self.wait_exit(), 1)
        saved = self.read("PURSFILE")

        self.start_pursly("12-07-26")
        shown = self.term.wait_for("To continue, press any key.")
        self.assertIn("The save after entry No. 2 (deposit) was stopped before it ended.", shown)
        self.assertIn("Checking: 2200.00 in the register, 1000.00 in PURSFILE.", shown)
        self.assertIn("They are recorded as an adjustment entry. Make entry No. 2 again from the"
                      " menu.", shown)
        self.term.type(" ")
        self.end_session()

        # The deposit's entry is kept; the adjustment brings the register back to the file.
        journal = self.read("PURSFILE.journal").decode("ascii")
        balances, kinds = week.register_balances(journal)
        self.assertEqual(kinds, ["opening", "deposit", "adjustment"])
        self.assertEqual(balances["assets:checking"], "1000.00")
        self.assertEqual(self.data_file().settings()[3], "1000")
        # The figures are the file's as they were; only the register's last entry number,
        # which PURSFILE keeps in the settings line's last item, moves on to the adjustment.
        after, before = self.data_file(), tmuxterm.PursFile(saved)
        self.assertEqual(after.settings()[-1], "3")
        after.set_line(after.SETTINGS_LINE, before.line(before.SETTINGS_LINE))
        self.assertEqual(after.to_bytes(), saved)
        if shutil.which("hledger"):
            subprocess.run(["hledger", "check", "-f", self.path("PURSFILE.journal")],
                           check=True, capture_output=True)


if __name__ == "__main__":
    tmuxterm.main()
