"""One week through both programs: pursprep creates a budget and its income, hands over to
pursly; a deposit, the mortgage paid, the envelope sheet; back to pursprep's Display Budget.
PURSFILE and the register are then checked value by value."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

INITIATE = 0  # the menu opens on Initiate Income/Savings Data after Create Budget


def register_balances(text):
    """The last balance asserted for each account of the register, and the entries' kinds."""
    balances, kinds = {}, []
    for line in text.splitlines():
        header = re.search(r"; pursly: \d+ (\w+) \d+", line)
        if header and not line.startswith(" "):
            kinds.append(header.group(1))
        posting = re.match(r"\s+\(?([\w:]+)\)?\s+\$?(-?\d+\.\d\d)(?: = \$?(-?\d+\.\d\d))?",
                           line)
        if posting and posting.group(3) is not None:
            balances[posting.group(1)] = posting.group(3)
    return balances, kinds


class PurslyWeek(tmuxterm.DataDirTest):
    def prepare_budget_and_income(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date("12-07-26")
        self.create_three_item_budget()
        self.choose(INITIATE)
        self.answer("Enter Source # 1 . If none, press <ENTER>.", "PAY")
        self.answer("Enter amount of Source:  1 ? ", "1200")
        self.answer("How often received?", "W")
        for number in range(2, 7):
            self.answer("Enter Source # %d . If none, press <ENTER>." % number, "")
        self.answer("Any Income changes (Y/N)? (Z=Menu)", "N", enter=False)
        self.answer("To continue, press any key", " ", enter=False)
        self.answer("to continue.", " ", enter=False)
        self.answer("Total Savings? ", "0")
        for number in range(1, 6):
            self.answer("Enter code of Reserve acct # %d  (5 letters or less)" % number, "")
        self.answer("Any Savings changes (Y/N)? (Z=Menu)", "N", enter=False)
        self.answer("What is current Balance of Checking Account? ", "1000")
        self.answer("Any change in Checking Account Balance? (Y/N)", "N", enter=False)
        self.answer("Your next step is to choose option that loads PURSLY. Then", " ",
                    enter=False)
        self.term.wait_for("MENU")
        self.wait_highlighted("* Load `PURSLY' Program")

    def open_pursly_on_its_first_day(self):
        """The budget prepared, PURSLY loaded on 12-07-26 and its new register begun: the
        menu comes next."""
        self.prepare_budget_and_income()
        self.term.key("Enter")  # Load PURSLY
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        self.answer("There is no register yet: it begins now.", " ", enter=False)

    def deposit_the_estimate(self):
        """From the menu: the week's deposit of PAY's estimate, nothing to savings; returns the
        screen that says it is made."""
        self.term.key("Enter")
        self.answer("Income from PAY this week (ENTER=1200.00) (Z=Menu)", "")
        self.answer("Amount of it to put in savings (ENTER=0) (Z=Menu)", "")
        return self.term.wait_for("The deposit is made. Press any key.")

    def pay_house(self, note):
        """From the menu after the week's deposit: HOUSE's usual payment, beyond what its
        envelope holds, with the note; returns the screen that says it is recorded."""
        self.choose(1)
        self.term.wait_for("ENTER=Pay this item.")
        self.term.key("Enter")
        self.answer("Amount paid (ENTER=800.00) (Z=Menu)", "")
        self.term.wait_for("That is 600.00 more than the envelope holds;")
        self.answer("Y=Pay anyway N=No (Z=Menu)", "Y", enter=False)
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", note)
        return self.term.wait_for("The payment is recorded. Press any key.")

    def test_a_week_from_budget_to_payment_and_back(self):
        self.prepare_budget_and_income()
        self.term.key("Enter")

        # pursly: the date, then the new register's opening.
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        self.term.wait_for("There is no register yet: it begins now.")
        self.term.type(" ")
        menu = self.term.wait_for("* End Session")
        self.assertIn("HOUSE   800.00", menu)  # due in week 1, beside the menu

        # Deposit: the source's estimate, nothing to savings.
        shown = self.deposit_the_estimate()
        self.assertIn("This week's income is 850.00 over the budget; MISC is now 900.00.", shown)
        self.term.type(" ")
        self.term.wait_for("* End Session")

        # Pay the mortgage: the marker starts on HOUSE; its payment is more than its envelope.
        self.pay_house("chk 101")
        rows = self.term.rows()
        self.assertEqual(rows[7].rstrip(), "Interest                 333.33")
        self.assertEqual(rows[8].rstrip(), "Escrow                   100.00")
        self.assertEqual(rows[9].rstrip(), "Off the balance          366.67")
        self.assertEqual(rows[10].rstrip(), "Balance now            49633.33")
        self.term.type(" ")
        self.term.wait_for("* End Session")

        # The envelope sheet: the bar stayed on Pay.
        self.choose(3, from_index=1)
        self.term.wait_for("B=Bar chart")
        rows = self.term.rows()
        # HOUSE is paid for this week: no longer marked due, and due next in January. The
        # marker stands on it, the first item.
        self.assertEqual(rows[3].rstrip(),
                         "> 1 HOUSE    200.00   -600.00      0.00   -600.00 1 wk 1   12-07-26"
                         "       800.00")
        self.assertTrue(rows[4].startswith("  2 FOOD *   100.00    100.00"), rows[4])
        self.assertTrue(rows[5].startswith("  3 MISC *    50.00    900.00"), rows[5])
        self.assertIn("Checking    1400.00  Unassigned    1000.00", rows[0])
        self.term.type("Z")
        self.term.wait_for("* End Session")

        # Back to pursprep, which shows the balance pursly left.
        self.choose(6, from_index=3)
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        self.term.wait_for("MENU")
        self.choose(1)
        self.answer("End of explanation. (To continue, press any key.)", " ", enter=False)
        self.term.wait_gone("End of explanation.")
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "1", enter=False)
        sheet = self.term.wait_for("Any changes? (Y/N)")
        self.assertIn("49633.33", sheet)
        self.term.type("N")
        self.term.wait_for("MENU")
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

        saved = self.data_file()
        self.assertEqual(saved.settings()[3], "1400")  # CheckingBalance
        self.assertEqual(saved.item_amounts(1)[:3], ["800", "200", "-600"])
        self.assertEqual(saved.item_amount(1, 5), "49633.33")
        self.assertEqual(saved.item_amount(2, 3), "100")
        self.assertEqual(saved.item_amount(3, 3), "900")
        self.assertEqual(saved.income_amount(1, 2), "1200")
        self.assertEqual(saved.line(1082 + 1), '"2026-12-07 800.00 chk 101"')  # ItemNotes(1, 1)

        journal = self.read("PURSFILE.journal").decode("ascii")
        balances, kinds = register_balances(journal)
        self.assertEqual(kinds, ["opening", "deposit", "payment"])
        self.assertEqual(balances["assets:checking"], "1400.00")
        self.assertEqual(balances["budget:HOUSE"], "-600.00")
        self.assertEqual(balances["budget:FOOD"], "100.00")
        self.assertEqual(balances["budget:MISC"], "900.00")
        self.assertEqual(balances["budget:unassigned"], "1000.00")
        self.assertIn("expenses:HOUSE:interest", journal)
        if shutil.which("hledger"):
            subprocess.run(["hledger", "check", "-f", self.path("PURSFILE.journal")],
                           check=True, capture_output=True)


if __name__ == "__main__":
    tmuxterm.main()
