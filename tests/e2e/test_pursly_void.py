"""A mistaken payment taken back from the Register: paid with the wrong amount, voided from the
entry's detail, paid again; then the register and PURSFILE agree to the cent, as pursly --check,
hledger and ledger read them."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import pursly_steps  # noqa: E402
import tmuxterm  # noqa: E402
import test_pursly_week as week  # noqa: E402

PAY, REGISTER, END_SESSION = 1, 5, 7


class PurslyVoid(tmuxterm.DataDirTest):
    prepare_budget_and_income = week.PurslyWeek.prepare_budget_and_income
    open_pursly_on_its_first_day = week.PurslyWeek.open_pursly_on_its_first_day
    deposit_the_estimate = week.PurslyWeek.deposit_the_estimate

    def pay_food(self, amount, note, from_index):
        """FOOD (the second item on the sheet) paid from its envelope."""
        self.choose(PAY, from_index=from_index)
        self.term.wait_for("ENTER=Pay this item.")
        self.term.type("2")
        self.term.key("Enter")
        self.answer("Amount paid (ENTER=100.00) (Z=Menu)", amount)
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", note)
        self.term.wait_for("The payment is recorded. Press any key.")
        self.term.type(" ")
        self.term.wait_for("* End Session")

    def tool(self, *command):
        return subprocess.run(list(command), cwd=self.dir, check=True, capture_output=True,
                              text=True).stdout

    def balances(self, *command):
        """A balance report's figures by account, in cents (either tool, however many
        decimals it prints)."""
        words = self.tool(*command).split()
        return {words[k + 1]: round(float(words[k].lstrip("$").replace(",", "")) * 100)
                for k in range(0, len(words), 2)}

    def test_a_wrong_payment_voided_and_paid_again(self):
        self.open_pursly_on_its_first_day()
        self.term.wait_for("* End Session")
        self.deposit_the_estimate()
        self.term.type(" ")
        self.term.wait_for("* End Session")
        self.pay_food("75", "market", from_index=0)

        # The Register, newest first: the payment under the marker, its detail, its void.
        self.choose(REGISTER, from_index=PAY)
        listed = self.term.wait_for("REGISTER, NEWEST FIRST")
        self.assertRegex(listed, r">    3 12-07-26 Payment FOOD market +-75\.00 +2125\.00 FOOD +25\.00")
        detail, asked = pursly_steps.void_entry(
            self, "Void the payment of 75.00 from FOOD on 12-07-26? (Y/N)")
        self.assertIn("ENTRY No. 3  12-07-26  payment", detail)
        self.assertRegex(detail, r"Envelope FOOD +-75\.00 +25\.00 +0\.00")
        self.assertRegex(asked, r"Checking +75\.00 +2200\.00")
        self.term.wait_for("* End Session")

        # The void in the list, the voided payment marked; a second void of it refused.
        self.choose(REGISTER, from_index=REGISTER)
        listed = self.term.wait_for("REGISTER, NEWEST FIRST")
        self.assertRegex(listed, r"    4 12-07-26 Void of No\. 3: payment of\.\.\. +75\.00 +2200\.00 FOOD +100\.00")
        self.assertRegex(listed, r"    3 12-07-26 Payment FOOD market \(voided\) +-75\.00")
        self.term.type("2")
        self.term.key("Enter")
        self.term.wait_for("VOIDED by No. 4")
        self.term.type("V")
        self.term.wait_for("No. 3 is voided already, by No. 4. Press any key.")
        self.term.type(" Z")
        self.term.type("Z")
        self.term.wait_for("* End Session")

        self.pay_food("57.50", "market", from_index=REGISTER)
        self.choose(END_SESSION, from_index=PAY)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

        # PURSFILE: checking, the envelope and the item's last payments as if only the right
        # payment had been made.
        saved = self.data_file()
        self.assertEqual(saved.settings()[3], "2142.5")  # CheckingBalance
        self.assertEqual(saved.item_amount(2, 3), "42.5")
        text = self.read("PURSFILE").decode("latin-1")
        self.assertIn('"2026-12-07 57.50 market"', text)
        self.assertNotIn("75.00 market", text)

        journal = self.read("PURSFILE.journal").decode("utf-8")
        self.assertIn("    ; voids: 3\n", journal)
        self.assertEqual(re.findall(r"; pursly: \d+ (\w+) \d+", journal),
                         ["opening", "deposit", "payment", "void", "payment"])
        done = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        if shutil.which("hledger"):
            self.tool("hledger", "-f", "PURSFILE.journal", "check")
            self.assertEqual(self.balances("hledger", "-f", "PURSFILE.journal", "bal", "-N",
                                           "expenses:FOOD", "assets:checking"),
                             {"assets:checking": 214250, "expenses:FOOD": 5750})
            voids = self.tool("hledger", "-f", "PURSFILE.journal", "reg", "tag:voids=3",
                              "assets:checking")
            self.assertIn("Void of No. 3", voids)
        if shutil.which("ledger"):
            self.assertEqual(self.balances("ledger", "-f", "PURSFILE.journal", "bal",
                                           "--no-total", "expenses:FOOD", "assets:checking"),
                             {"assets:checking": 214250, "expenses:FOOD": 5750})


if __name__ == "__main__":
    tmuxterm.main()
