"""A month of a household's bank statement imported into pursly: the payments typed during the
week matched and cleared, two new ones given envelopes (one payee remembered from before, one
chosen on the sheet and remembered from then on), one skipped; the same file imported again
records nothing. hledger and ledger then read the register to the cent of PURSFILE."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import pursly_steps  # noqa: E402
import tmuxterm  # noqa: E402
from pursly_steps import IMPORT  # noqa: E402
import test_pursly_week as week  # noqa: E402

PAY = 1
END_SESSION = 7


# The bank's month: the deposit and three payments the household typed, two it did not, and
# a cash withdrawal it leaves for later.
TRANSACTIONS = [
    ("B100", "20261207", 1200.00, "ACME PAYROLL", None),
    ("B101", "20261208", -800.00, "CHECK 101", "101"),
    ("B102", "20261208", -42.17, "GROCER", None),
    ("B103", "20261209", -25.00, "BAKERY", None),
    ("B104", "20261209", -18.40, "CORNER MARKET #12", None),
    ("B105", "20261210", -30.00, "CITY GAS CO", None),
    ("B106", "20261210", -60.00, "ATM WITHDRAWAL", None),
]
CLOSING = 1000 + sum(t[2] for t in TRANSACTIONS)


class PurslyImport(tmuxterm.DataDirTest):
    prepare_budget_and_income = week.PurslyWeek.prepare_budget_and_income
    open_pursly_on_its_first_day = week.PurslyWeek.open_pursly_on_its_first_day
    deposit_the_estimate = week.PurslyWeek.deposit_the_estimate
    pay_house = week.PurslyWeek.pay_house

    def pay_food(self, amount, note):
        self.choose(PAY, PAY)
        self.term.wait_for("ENTER=Pay this item.")
        self.term.type("N")
        self.answer("Item number? (Z=Menu)", "2")
        self.answer("Amount paid (ENTER=100.00) (Z=Menu)", amount)
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", note)
        self.term.wait_for("The payment is recorded. Press any key.")
        self.term.type(" ")
        self.term.wait_for("* End Session")

    def test_a_month_imported_twice_and_read_by_both_tools(self):
        self.open_pursly_on_its_first_day()
        self.term.wait_for("* End Session")
        self.deposit_the_estimate()
        self.term.type(" ")
        self.term.wait_for("* End Session")
        self.pay_house("chk 101")
        self.term.type(" ")
        self.pay_food("42.17", "GROCER")
        self.pay_food("25.00", "BAKERY")

        with open(self.path("bank.ofx"), "w") as f:
            f.write(pursly_steps.ofx_statement(TRANSACTIONS, CLOSING, "20261201", "20261231"))
        # A payee remembered from an earlier month.
        with open(self.path("PURSFILE.payees"), "w") as f:
            f.write("CITY GAS = MISC\n")

        pursly_steps.import_statement(self, PAY)
        shown = self.term.wait_for("A=All Z=Menu")
        self.assertIn("4 matched, 0 recorded already, 3 new.", shown)
        rows = self.term.rows()
        self.assertEqual(rows[4].strip(), "12-09-26  CORNER MARKET #12                  "
                                          "-18.40  skip")
        self.assertIn("12-10-26  CITY GAS CO", rows[5])
        self.assertIn("pay MISC (remembered)", rows[5])
        self.assertIn("12-10-26  ATM WITHDRAWAL", rows[6])
        # CORNER MARKET goes to FOOD, chosen on the sheet; CITY GAS as proposed; the ATM
        # withdrawal skipped; then all recorded.
        self.term.type("E")
        self.term.wait_for("ENTER=Pay it from this envelope.")
        self.term.type("N")
        self.answer("Item number? (Z=Menu)", "2")
        self.term.wait_for("pay FOOD")
        self.term.key("Enter")
        self.term.type("K")
        self.term.type("A")
        self.answer("Record the statement as the list shows it? (Y/N)", "Y", enter=False)
        self.term.wait_for("The statement is imported. Press any key.")
        self.term.type(" ")
        # The reconcile follows with the statement's balance: the opening ticked, and the
        # withdrawal left for later is the difference.
        shown = self.term.wait_for("D=Done")
        self.assertIn("Difference (statement - cleared)           -60.00", shown)
        self.assertIn("\u221a 12-07-26  Opening balances", shown)
        self.term.type("Z")

        # The same file again: nothing new but the withdrawal left for later, and Z leaves it.
        before = self.read("PURSFILE.journal")
        pursly_steps.import_statement(self, IMPORT)
        shown = self.term.wait_for("A=All Z=Menu")
        self.assertIn("0 matched, 6 recorded already, 1 new.", shown)
        self.term.type("Z")
        self.term.wait_for("* End Session")
        self.assertEqual(self.read("PURSFILE.journal"), before)
        self.choose(END_SESSION, IMPORT)
        self.assertEqual(self.wait_exit(), 0)

        register = self.read("PURSFILE.journal").decode()
        self.assertEqual(len(re.findall(r"^    ; bank: B10\d$", register, re.M)), 6)
        with open(self.path("PURSFILE.payees")) as f:
            rules = f.read()
        self.assertIn("CITY GAS = MISC", rules)
        self.assertIn("*CORNER MARKET ?12* = FOOD", rules)
        checking = "%.2f" % (CLOSING + 60.00)  # all but the skipped withdrawal
        agree = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True)
        self.assertEqual(agree.returncode, 0, agree.stdout + agree.stderr)
        if shutil.which("hledger"):
            journal = self.path("PURSFILE.journal")
            subprocess.run(["hledger", "-f", journal, "check"], check=True, capture_output=True)
            balance = subprocess.run(
                ["hledger", "-f", journal, "bal", "assets:checking", "-N", "--flat"],
                check=True, capture_output=True, text=True).stdout
            self.assertIn(checking, balance)
            tagged = subprocess.run(["hledger", "-f", journal, "reg", "tag:bank", "-O", "csv"],
                                    check=True, capture_output=True, text=True).stdout
            self.assertEqual(len(set(re.findall(r'^"(\d+)"', tagged, re.M))), 6, tagged)
            # The statement's transactions are cleared, the opening balance is not one of them.
            cleared = subprocess.run(
                ["hledger", "-f", journal, "print", "--cleared", "assets:checking"],
                check=True, capture_output=True, text=True).stdout
            self.assertEqual(cleared.count("; bank: B10"), 6, cleared)
        if shutil.which("ledger"):
            balance = subprocess.run(
                ["ledger", "-f", self.path("PURSFILE.journal"), "bal", "assets:checking"],
                check=True, capture_output=True, text=True).stdout
            self.assertIn(checking, balance)


if __name__ == "__main__":
    import unittest
    unittest.main()
