"""The income and savings screens and the terminal, as a demanding user meets them: odd
answers on the savings block, and a terminal without colours or alternate screen."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

REVERSE = re.compile(r"\x1b\[(?:[0-9]+;)*7m")


class IncomeAndSavingsByHand(tmuxterm.DataDirTest):
    def go_to_the_savings_block(self):
        """From a fresh data file: Initiate Income/Savings Data with every source answered as
        none, through the review to the total savings question."""
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        self.choose(3)
        for source in range(1, 7):
            self.answer("Enter Source # %d . If none, press <ENTER>." % source, "")
        self.answer("Any Income changes (Y/N)? (Z=Menu)", "n", enter=False)
        self.answer("To continue, press any key", "x", enter=False)
        self.answer("to continue.", "x", enter=False)

    def test_overlong_reserve_code_leaves_the_savings_block_as_it_was(self):
        self.go_to_the_savings_block()
        self.answer("Total Savings? ?", "1000")
        self.answer("Enter code of Reserve acct # 1", "TOOLONG", enter=False)
        self.term.wait_for("Your entry, TOOLON, is over 5 characters. Press '/'")
        self.term.type("G/")
        for account in range(1, 6):
            self.answer("Enter code of Reserve acct # %d" % account, "")
        self.term.wait_for("Any Savings changes (Y/N)? (Z=Menu)")
        self.assertEqual(self.term.row(24)[:19], " Totfree  1000.00  ")
        self.assertEqual(self.term.row(22)[:19], " Totrsrv     0.00  ")

    def test_balance_asked_again_shows_no_earlier_answer(self):
        self.go_to_the_savings_block()
        self.answer("Total Savings? ?", "0")
        for account in range(1, 6):
            self.answer("Enter code of Reserve acct # %d" % account, "")
        self.answer("Any Savings changes (Y/N)? (Z=Menu)", "n", enter=False)
        self.answer("What is current Balance of Checking Account?", "Z")
        self.answer("What is current Balance of Checking Account?", "12345678901a")
        self.term.wait_for("is in error. Press any key")
        self.term.type(" ")
        # Asked again twice: each time the row holds the question alone.
        self.term.wait_at(24, 20, "What is current Balance of Checking Account? ? ")
        self.assertEqual(self.term.row(24)[19:].rstrip(),
                         "What is current Balance of Checking Account? ?")


class MonochromeTerminal(tmuxterm.DataDirTest):
    def wait_reversed_rows(self, expected, timeout=10.0):
        """Waits until exactly the rows `expected` (from 1) show something in reverse video."""
        deadline = time.monotonic() + timeout
        while True:
            rows = [n for n, row in enumerate(self.term.styled_rows(), 1) if REVERSE.search(row)]
            if rows == expected:
                return
            if time.monotonic() > deadline:
                raise AssertionError("reverse video on rows %r, not %r" % (rows, expected))
            time.sleep(0.02)

    def test_menu_bar_stands_out_and_the_session_ends_on_a_cleared_screen(self):
        self.pursconf_defaults()  # the colour scheme, on a terminal that has no colours
        self.run_in_shell("TERM=vt100 " + tmuxterm.binary("pursprep"))
        self.enter_date()
        self.wait_reversed_rows([7])
        self.term.type("2")
        self.wait_reversed_rows([8])
        self.choose(8)  # from Display Budget down to End Session
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()
        self.assertNotIn("* Create Budget", self.term.screen())

    def test_terminal_that_cannot_place_its_cursor_is_refused_at_once(self):
        self.pursconf_defaults()
        self.run_in_shell("TERM=dumb " + tmuxterm.binary("pursprep"))
        self.term.wait_for("This terminal (TERM=dumb) cannot show the program.")
        self.assertNotEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()


if __name__ == "__main__":
    unittest.main()
