"""pursly on a household's register of years, its mark in place (write_fixture DIR household 3):
the start reads only the register's end, and a register changed by hand is still caught, at
the start where the change falls in what it reads or the file was written anew, and always by
pursly --check."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing",
                                "py"))
import fault_run  # noqa: E402
import test_pursly_register  # noqa: E402  (its driving of pursly)
import tmuxterm  # noqa: E402

REGISTER, MARK = "PURSFILE.journal", "PURSFILE.journal.mark"
DATE = "12-07-26"  # the week after the household's last


class LongRegister(test_pursly_register.PurslyRegister):
    def setUp(self):
        tmuxterm.DataDirTest.setUp(self)
        subprocess.run([tmuxterm.binary("write_fixture"), self.dir, "household", "3"], check=True)
        self.assertTrue(os.path.exists(self.path(MARK)))

    def check(self):
        done = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def change_in_place(self, at, old, new):
        """Overwrites old at byte at with new of its length, the file itself kept."""
        with open(self.path(REGISTER), "r+b") as f:
            f.seek(at)
            self.assertEqual(f.read(len(old)), old.encode())
            f.seek(at)
            f.write(new.encode())

    def assert_start_stops_at(self, entry):
        register, data = self.read(REGISTER), self.read("PURSFILE")
        self.start_pursly(DATE)
        shown = self.term.wait_for("does not add up")
        self.term.wait_for("To continue, press any key.")
        self.term.type(" ")
        self.assertIn("Entry No. %d of the register" % entry, shown)
        self.assertNotEqual(self.wait_exit(), 0)
        self.assertEqual(self.read(REGISTER), register)
        self.assertEqual(self.read("PURSFILE"), data)

    def last_checking_assertion(self):
        """The byte where the last entry's checking balance is asserted, and its number."""
        text = self.register()
        at = text.rindex("    assets:checking")
        found = re.compile(r"= \$(\d)").search(text, at)
        entries = re.findall(r"; pursly: (\d+) ", text)
        return len(text[:found.start(1)].encode()), found.group(1), int(entries[-1])

    def test_a_marked_start_goes_on_from_the_end_and_stops_on_a_change_there(self):
        self.start_pursly(DATE)
        self.deposit_estimates_of_the_household()
        self.end_session()
        self.assertEqual(self.check()[0], 0)
        at, digit, entry = self.last_checking_assertion()
        self.change_in_place(at, digit, str((int(digit) + 1) % 10))
        self.assert_start_stops_at(entry)
        status, said = self.check()
        self.assertEqual(status, 1, said)
        self.assertIn("entry No. %d" % entry, said)

    def test_a_change_far_back_is_caught_by_the_check_and_by_a_start_once_the_file_is_new(self):
        text = self.register()
        at = text.index("    assets:checking")  # the opening entry's
        found = re.compile(r"= \$(\d)").search(text, at)
        digit = found.group(1)
        self.change_in_place(len(text[:found.start(1)].encode()), digit,
                             str((int(digit) + 1) % 10))
        # Far before the mark and of the same length: the start goes on from the end, as
        # its figures are the end's; the check reads everything.
        status, said = self.check()
        self.assertEqual(status, 1, said)
        self.assertIn("entry No. 1, line 4, does not add up", said)
        # Written anew, as an editor saves it: another file, read whole at the start.
        changed = self.read(REGISTER)
        os.remove(self.path(REGISTER))
        self.write_register(changed)
        self.assert_start_stops_at(1)

    def deposit_estimates_of_the_household(self):
        self.at_menu()
        self.choose(test_pursly_register.DEPOSIT)
        self.answer("Income from JOB this week (ENTER=600.00) (Z=Menu)", "")
        self.answer("Income from SIDE this week (ENTER=40.00) (Z=Menu)", "")
        self.answer("Amount of it to put in savings (ENTER=0) (Z=Menu)", "")
        self.answer("The deposit is made. Press any key.", " ", enter=False)


if __name__ == "__main__":
    fault_run.main()
