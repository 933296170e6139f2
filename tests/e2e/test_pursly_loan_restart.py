"""A mortgage above what the data file's single holds to the cent, paid in two sessions: the
payment after the restart works from the register's exact balance, as a second payment in the
same session would, and nothing is reported or adjusted at the start between them."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

PAY, END_SESSION = 1, 7


class LoanAcrossRestarts(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        subprocess.run([tmuxterm.binary("write_fixture"), self.dir, "small"], check=True)
        # Item 1, MORTG: monthly, 6.5 %, escrow 150, balance 150,048.00, payment 1,200.00,
        # envelope 2,400.00.
        data = self.data_file()
        self.assertEqual(data.item_code(1), '"MORTG"')
        for (i, j), value in {(1, 1): "1200", (1, 3): "2400", (1, 5): "150048"}.items():
            data.set_line(data.item_amount_line(i, j), value)
        data.set_line(data.item_terms_line(1, 1), "0.065")
        data.set_line(data.item_terms_line(1, 2), "150")
        self.write_data_file(data)

    def session_paying_mortg(self, first):
        self.term.run_cleared("%s; echo \"EXIT=$?\"" % tmuxterm.binary("pursly"))
        self.answer("Please enter the date (MM-DD-YY)", "09-15-92")
        if first:
            self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.term.wait_for("* End Session")
        self.choose(PAY)
        self.answer("ENTER=Pay this item.", "")
        self.answer("Amount paid (ENTER=1200.00)", "")
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", "")
        screen = self.term.wait_for("The payment is recorded. Press any key.")
        figures = {label: re.search(label + r" +(-?[\d.]+)", screen).group(1)
                   for label in ("Interest", "Balance now")}
        self.term.type(" ")
        self.term.wait_for("* End Session")
        # The bar waits on the last action, and the menu goes on past End Session: the bar
        # goes to the top first, where it stops.
        self.term.type("8" * 8)
        self.choose(END_SESSION)
        self.assertEqual(self.wait_exit(), 0)
        return figures

    def test_the_second_payment_after_a_restart_is_the_one_a_single_session_makes(self):
        self.assertEqual(self.session_paying_mortg(first=True),
                         {"Interest": "812.76", "Balance now": "149810.76"})
        self.assertEqual(self.session_paying_mortg(first=False),
                         {"Interest": "811.47", "Balance now": "149572.23"})
        with open(self.path("PURSFILE.journal"), encoding="utf-8") as f:
            register = f.read()
        self.assertEqual(re.findall(r"; pursly: \d+ (\w+) \d+", register),
                         ["opening", "payment", "payment"])
        self.assertIn("liabilities:loan:MORTG               $238.53 = $-149572.23\n", register)
        check = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout)


if __name__ == "__main__":
    unittest.main()
