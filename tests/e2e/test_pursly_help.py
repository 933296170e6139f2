"""pursly's help in a real terminal: F1 and H at the menu and at a question show the help box
and give the screen back; the menu bar stays where it was; Escape at the date question ends
pursly at once, the terminal given back and nothing written."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402
import test_pursly_week as week  # noqa: E402

DEPOSIT, PAY, END_SESSION = 0, 1, 7
MENU_HELP = "Move the bar with the up and down arrows and press ENTER."
INCOME_HELP = "Enter what this income paid you this week, in dollars and"
PAY_BEYOND_HELP = "The amount is more than this envelope holds. U covers the"


class PurslyHelp(tmuxterm.DataDirTest):
    prepare_budget_and_income = week.PurslyWeek.prepare_budget_and_income
    open_pursly_on_its_first_day = week.PurslyWeek.open_pursly_on_its_first_day

    def show_help(self, keys, text):
        """Asks for help with the keys, sees the text in the box, and puts it away."""
        for key in keys:
            self.term.key(key)
        shown = self.term.wait_for(text)
        self.assertIn("To continue, press any key", shown)
        self.term.type(" ")
        self.term.wait_gone(text)

    def test_help_at_the_menu_and_at_questions(self):
        self.open_pursly_on_its_first_day()
        self.term.wait_for("press ENTER.  H=Help")
        self.show_help(["F1"], MENU_HELP)
        self.show_help(["H"], MENU_HELP)
        self.wait_highlighted("* Deposit")

        self.choose(DEPOSIT)
        self.term.wait_for("Income from PAY this week (ENTER=1200.00) (Z=Menu) (H=Help)?")
        self.show_help(["h", "Enter"], INCOME_HELP)
        self.show_help(["F1"], INCOME_HELP)
        self.answer("Income from PAY this week (ENTER=1200.00) (Z=Menu) (H=Help)", "")
        self.answer("Amount of it to put in savings (ENTER=0) (Z=Menu) (H=Help)", "")
        self.answer("The deposit is made. Press any key.", " ", enter=False)
        self.wait_highlighted("* Deposit")

        # The mortgage is more than its envelope: help at the yes/no question, then Z; the bar
        # stays on Pay.
        self.choose(PAY)
        self.term.wait_for("ENTER=Pay this item.")
        self.term.key("Enter")
        self.answer("Amount paid (ENTER=800.00) (Z=Menu) (H=Help)", "")
        self.term.wait_for("Y=Pay anyway N=No (Z=Menu) (H=Help)")
        self.show_help(["H"], PAY_BEYOND_HELP)
        self.term.type("Z")
        self.wait_highlighted("* Pay a bill or spend")
        self.choose(END_SESSION, from_index=PAY)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

    def test_escape_at_the_date_question_ends_pursly(self):
        self.pursconf_defaults()
        before = {name: self.read(name) for name in os.listdir(self.dir)}
        self.start("pursly")
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.type("12-0")
        self.term.key("Escape")
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()
        # Only the lock file, held from the start of every run and left unlocked, notes who
        # held it last.
        after = set(os.listdir(self.dir)) - {".stty-before", ".stty-after"}
        self.assertEqual(after, set(before))
        for name, data in before.items():
            if name != "PURSFILE.LCK":
                self.assertEqual(self.read(name), data, name)


if __name__ == "__main__":
    tmuxterm.main()
