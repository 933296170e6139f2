"""A week with a card payment the bank has not shown yet: the statement's balance typed at
Checking, every entry but the card payment ticked, the balances agree and the statement is
recorded. Both tools then list exactly the ticked entries as cleared, and read the register."""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import card_week  # noqa: E402
import tmuxterm  # noqa: E402
from card_week import CHECKING, END_SESSION, PAY  # noqa: E402


class ReconcileByClearedEntries(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        card_week.write_fixture(self)

    def tool(self, *args):
        return subprocess.run(list(args), cwd=self.dir, check=True, capture_output=True,
                              text=True).stdout

    def test_the_ticked_entries_become_cleared_and_the_card_payment_waits(self):
        self.term.run_cleared("%s; echo \"EXIT=$?\"" % tmuxterm.binary("pursly"))
        self.answer("Please enter the date (MM-DD-YY)", card_week.DAY)
        card_week.pay_the_week(self)
        self.choose(CHECKING, PAY)
        screen = self.term.wait_for("Balance on the bank statement (Z=Menu)")
        checking = re.search(r"Checking balance by PURSLY +(-?[\d.]+)", screen).group(1)
        self.assertIn("Entries not yet cleared: 3", screen)
        statement = "%.2f" % (float(checking) + 87.45)
        self.answer("Balance on the bank statement (Z=Menu)", statement)
        self.term.wait_for("D=Done")
        # Newest first: the card payment, the check, the opening; the two older ones ticked.
        for key in ("2", " ", "2", " "):
            self.term.type(key)
        screen = self.term.wait_for("The balances agree.")
        self.assertRegex(screen, r"> \S +09-15-92  Opening balances")
        self.term.type("D")
        self.answer("The statement is recorded. Press any key.", " ", enter=False)
        self.term.wait_for("* End Session")
        self.choose(END_SESSION, CHECKING)
        self.assertEqual(self.wait_exit(), 0)

        journal = self.path("PURSFILE.journal")
        cleared = {row["description"] for row in csv.DictReader(
            io.StringIO(self.tool("hledger", "-f", journal, "reg", "--cleared", "-O", "csv")))}
        self.assertEqual(cleared, {"Opening balances", "Payment MORTG chk 101"})
        waiting = {row["description"] for row in csv.DictReader(
            io.StringIO(self.tool("hledger", "-f", journal, "reg", "--unmarked", "-O", "csv")))}
        self.assertEqual(waiting, {"Payment MORTG card"})
        self.tool("hledger", "-f", journal, "check")
        if shutil.which("ledger"):
            self.tool("ledger", "-f", journal, "bal")
            self.assertNotIn("card", self.tool("ledger", "-f", journal, "reg", "--cleared"))
            self.assertIn("chk 101", self.tool("ledger", "-f", journal, "reg", "--cleared"))
        check = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout)


if __name__ == "__main__":
    unittest.main()
