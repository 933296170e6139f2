"""Initiate Income/Savings Data on a saved budget through to the save, once over budget (the
advice screen) and once within it (the free-money message); Display Income and Savings
showing what was stored; the saved file checked value by value."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

INITIATE, END = 3, 9  # menu entries counted from the top


def saved_budget(data_file, income_savings_done):
    """Three items of 350.00 a week in all: RENT 800 monthly (200.00), FOOD 100 weekly, MISC 50
    weekly; written straight into the layout of a fresh data file."""
    items = [("RENT", "800", "200", "M"), ("FOOD", "100", "100", "W"), ("MISC", "50", "50", "W")]
    for i, (code, payment, weekly, freq) in enumerate(items, start=1):
        data_file.set_line(data_file.item_code_line(i), '"%s"' % code)
        data_file.set_line(data_file.item_amount_line(i, 1), payment)
        data_file.set_line(data_file.item_amount_line(i, 2), weekly)
        data_file.set_line(data_file.item_freq_line(i), '"%s"' % freq)
    data_file.set_line(data_file.week_flag_line(1, 1), "1")
    settings = data_file.settings()
    settings[1:3] = ["3", "0"]  # ItemCount, TimePayCount
    data_file.set_line(data_file.SETTINGS_LINE, ",".join(settings))
    flags = data_file.flags()
    flags[1] = str(income_savings_done)
    data_file.set_line(data_file.FLAGS_LINE, ",".join(flags))


class IncomeSavings(tmuxterm.DataDirTest):
    def start_on_budget(self, income_savings_done=0, income=None):
        self.pursconf_defaults()
        data_file = self.data_file()
        saved_budget(data_file, income_savings_done)
        for i, (code, weekly) in enumerate(income or [], start=1):
            data_file.set_line(data_file.income_code_line(i), '"%s"' % code)
            data_file.set_line(data_file.income_amount_line(i, 3), weekly)
        self.write_data_file(data_file)
        self.start()
        self.enter_date()

    def enter_income_source(self, number, code, amount, often):
        self.answer("Enter Source # %d . If none, press <ENTER>." % number, code)
        self.answer("Enter amount of Source:  %d ? " % number, amount)
        self.answer("How often received?", often)

    def no_income_sources(self, first):
        for number in range(first, 7):
            self.answer("Enter Source # %d . If none, press <ENTER>." % number, "")

    def enter_savings(self, total, accounts):
        self.answer("Total Savings? ", total)
        for number, (code, amount) in enumerate(accounts, start=1):
            self.answer("Enter code of Reserve acct # %d  (5 letters or less)" % number, code)
            self.answer("Enter amt. in Rsrve Acct (Z=Menu) %d ? " % number, amount)
        for number in range(len(accounts) + 1, 6):
            self.answer("Enter code of Reserve acct # %d  (5 letters or less)" % number, "")

    def enter_balance(self, balance):
        self.answer("Any Savings changes (Y/N)? (Z=Menu)", "N", enter=False)
        self.answer("What is current Balance of Checking Account? ", balance)
        rows = self.term.wait_for("Any change in Checking Account Balance? (Y/N)").split("\n")
        self.term.type("N")
        return rows

    def assert_block(self, rows, first_row, expected):
        for offset, text in enumerate(expected):
            row = (rows[first_row - 1 + offset]).ljust(80)
            self.assertEqual(row[1:17].rstrip(), text, "row %d" % (first_row + offset))

    def test_over_budget_advice_then_saved_figures_displayed_again(self):
        self.start_on_budget()
        self.choose(INITIATE)
        self.enter_income_source(1, "PAY", "1350", "M")  # 337.50 a week
        self.no_income_sources(2)
        self.answer("Any Income changes (Y/N)? (Z=Menu)", "N", enter=False)
        shown = self.term.wait_for("To continue, press any key").split("\n")
        self.assertEqual(shown[3][23:38], " 1 RENT  200.00")
        self.assertEqual(shown[4][23:38], " 2 FOOD   25.00")  # item 2's payment taken monthly
        self.assertEqual(shown[16][59:72], "Total  350.00")
        self.assertEqual(shown[19][25:68], "Total Income Minus Total Expenses =  -12.50")
        self.term.type(" ")

        # 12.50 over: the whole dollars round half to even.
        advice = self.term.wait_for("ncome (B,I,(N)o)").split("\n")
        self.assertEqual(advice[2][29:53], "Welcome to Quandry Alley")
        self.assertEqual(advice[4], "You have budgeted $  12.00 more than your income.")
        self.term.type("N")
        self.term.key("Enter")
        self.term.wait_gone("Welcome to Quandry Alley")

        self.enter_savings("1000", [("CAR", "200"), ("TRIP", "300")])
        rows = self.enter_balance("1234.56")
        self.assertEqual(rows[21][33:66], "Checking Account Balance= 1234.56")
        self.assert_block(rows, 1, ["ESTIMATED INCOME", "# SOURCE  AMOUNT", "~" * 16,
                                    "1 PAY     337.50"] + ["%d -----     0.00" % n
                                                           for n in range(2, 7)])
        self.assertEqual(rows[10][1:17], "TOTAL     337.50")
        self.assert_block(rows, 14, ["Totsvgs  1000.00", "~" * 16, "1 CAR     200.00",
                                     "2 TRIP    300.00", "3 -----     0.00", "4 -----     0.00",
                                     "5 -----     0.00", "        ~~~~~~~~",
                                     "Totrsrv   500.00", "~" * 16, "Totfree   500.00"])

        # The first completion on this data file points on to the sibling program.
        self.answer("Your next step is to choose option that loads PURSLY. Then", " ",
                    enter=False)
        self.term.wait_for("MENU")
        self.wait_highlighted("* Load `PURSLY' Program")
        saved = self.data_file()
        self.assertEqual(saved.to_bytes(), self.read("PURSFILE.BAK"))
        self.assertEqual(saved.income_code(1), '"PAY"')
        self.assertEqual([saved.income_amount(1, j) for j in (1, 2, 3)], ["0", "0", "337.5"])
        for i in range(2, 7):
            self.assertEqual(saved.income_code(i), '"-----"')
            self.assertEqual([saved.income_amount(i, j) for j in (1, 2, 3)], ["0", "0", "0"])
        self.assertEqual([saved.savings(j) for j in range(1, 6)],
                         ['"CAR",200', '"TRIP",300', '"-----",0', '"-----",0', '"-----",0'])
        self.assertEqual(saved.settings()[1:9],
                         ["3", "0", "1234.56", "0", "1234.56", "1000", "500", "500"])
        self.assertEqual(saved.flags(), ["1", "1", "0"])
        self.assertEqual(saved.item_amount(2, 4), "100")  # item 2's weekly amount, kept aside
        self.assertEqual(saved.item_amounts(1)[0:2], ["800", "200"])

        # Display Income and Savings, two entries up from the Load entry.
        self.term.type("88")
        self.wait_highlighted("* Display Income and Savings")
        self.term.key("Enter")
        self.answer("Any Income changes (Y/N)? (Z=Menu)", "N", enter=False)
        self.answer("To continue, press any key", " ", enter=False)
        self.answer("ncome (B,I,(N)o)", "N")
        rows = self.term.wait_for("Any Savings changes (Y/N)? (Z=Menu)").split("\n")
        self.assert_block(rows, 4, ["1 PAY     337.50", "2 -----     0.00"])
        self.assertEqual(rows[10][1:17], "TOTAL     337.50")
        self.assertEqual(rows[9][9:17], "~" * 8)
        self.assert_block(rows, 14, ["Totsvgs  1000.00", "~" * 16, "1 CAR     200.00",
                                     "2 TRIP    300.00", "3 -----     0.00"])
        self.assert_block(rows, 22, ["TOTRSRV   500.00", "~" * 16, "Totfree   500.00"])
        self.assertEqual(rows[19][25:68], "Total Income Minus Total Expenses =  -12.50")
        self.term.type("N")
        self.term.wait_for("MENU")
        self.assertNotIn("What is current Balance", self.term.screen())
        self.assertEqual(self.read("PURSFILE"), saved.to_bytes())

        self.choose(END)
        self.assertEqual(self.wait_exit(), 0)
        self.wait_settings_noted()
        self.assert_terminal_restored()

    def test_within_budget_free_money_then_saved_without_the_next_step_message(self):
        self.start_on_budget(income_savings_done=1, income=[("PAY", "500")])
        self.choose(INITIATE)
        # Source 1 is kept and shown; the missing ones are asked from source 2.
        self.enter_income_source(2, "PENSN", "1000", "A")  # 20.83 a week
        self.assertEqual(self.term.row(4)[1:17], "1 PAY     500.00")
        self.no_income_sources(3)
        self.answer("Any Income changes (Y/N)? (Z=Menu)", "N", enter=False)
        self.answer("To continue, press any key", " ", enter=False)
        shown = self.term.wait_for("to continue.").split("\n")
        self.assertEqual(shown[19][25:68], "Total Income Minus Total Expenses =  170.83")
        self.assertTrue(shown[22].startswith("The flashing figure is your Power."), shown[22])
        self.assertTrue(shown[23].startswith("this is the only amount of your income "), shown[23])
        self.assertNotIn("Quandry Alley", self.term.screen())
        self.term.type(" ")

        self.enter_savings("1000", [("CAR", "1200")])
        rows = self.enter_balance("250")
        self.assert_block(rows, 22, ["Totrsrv  1200.00", "~" * 16, "Totfree  -200.00"])
        self.term.wait_for("MENU")
        self.wait_highlighted("* Create Budget")

        saved = self.data_file()
        self.assertEqual([saved.income_code(i) for i in (1, 2, 3)],
                         ['"PAY"', '"PENSN"', '"-----"'])
        self.assertEqual([saved.income_amount(i, 3) for i in (1, 2, 3)], ["500", "20.83", "0"])
        self.assertEqual(saved.savings(1), '"CAR",1200')
        self.assertEqual(saved.settings()[3:9], ["250", "0", "250", "1000", "1200", "-200"])
        self.assertEqual(saved.flags(), ["1", "1", "0"])

        self.choose(END)
        self.assertEqual(self.wait_exit(), 0)
        self.wait_settings_noted()
        self.assert_terminal_restored()


if __name__ == "__main__":
    tmuxterm.main()
