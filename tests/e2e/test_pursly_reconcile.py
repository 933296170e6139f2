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
import tmuxterm  # noqa: E402

PAY, CHECKING, END_SESSION = 1, 4, 7  # rows of the menu, from 0


class ReconcileByClearedEntries(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        subprocess.run([tmuxterm.binary("write_fixture"), self.dir, "small"], check=True)
        data = self.data_file()  # MORTG's envelope holds enough for the week's two payments
        data.set_line(data.item_amount_line(1, 3), "1000")
        self.write_data_file(data)

    def pay_mortg(self, amount, note, bar_on):
        self.choose(PAY, bar_on)
        self.answer("ENTER=Pay this item.", "")
        self.answer("Amount paid (ENTER=", amount)
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", note)
        self.answer("The payment is recorded. Press any key.", " ", enter=False)
        self.term.wait_for("* End Session")

    def tool(self, *args):
        return subprocess.run(list(args), cwd=self.dir, check=True, capture_output=True,
                              text=True).stdout

    def test_the_ticked_entries_become_cleared_and_the_card_payment_waits(self):
        self.term.run_cleared("%s; echo \"EXIT=$?\"" % tmuxterm.binary("pursly"))
        self.answer("Please enter the date (MM-DD-YY)", "09-15-92")
        self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.term.wait_for("* End Session")
        # The menu's bar stays on the action last used.
        self.pay_mortg("300", "chk 101", 0)
        self.pay_mortg("87.45", "card", PAY)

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
