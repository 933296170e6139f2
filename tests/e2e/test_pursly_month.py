"""A month of a household with pursly: a deposit every week, the mortgage and the groceries
paid, an overspent envelope covered from another, moves between envelopes and to savings, the
statement reconciled by ticking what it shows (a card payment it does not show yet waits, the
bank's charge is taken). Then hledger and ledger read the register, and every balance they give
is the figure PURSFILE holds, to the cent; pursly --check says the two agree, and hledger lists
only the card payment as not yet cleared.

Each week is a function of its own, so that a week can take on more of a household's doings."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402
import test_pursly_week as week  # noqa: E402

DEPOSIT, PAY, MOVE, CHECKING, LOAD_PURSPREP, END_SESSION = 0, 1, 2, 4, 6, 7  # the menu's entries
PURSPREP_LOAD_PURSLY, PURSPREP_ADD_DELETE = 6, 8  # pursprep's menu entries, from the top
HOUSE, FOOD, MISC = 1, 2, 3  # the items' numbers on the sheet
REGISTER = "PURSFILE.journal"


def cents(text):
    """A figure as PURSFILE or a tool writes it ("1234.5", "-.25", "$ 1,234.50") in cents."""
    text = text.replace("$", "").replace(",", "").replace(" ", "").replace("D", "E")
    return round(float(text) * 100)


def tool_balances(output):
    """The balance of each account as `hledger bal`/`ledger bal --flat` prints it, in cents
    (ledger leaves out the decimals of a whole figure)."""
    balances = {}
    for line in output.splitlines():
        found = re.match(r"\s*(-?[\d,]*\.?\d+)\s+(\S.*?)\s*$", line.replace("$", ""))
        if found and not set(found.group(2)) <= set("-="):
            balances[found.group(2)] = cents(found.group(1))
    return balances


class PurslyMonth(tmuxterm.DataDirTest):
    prepare_budget_and_income = week.PurslyWeek.prepare_budget_and_income

    def start_pursly(self, date):
        self.term.run_cleared(tmuxterm.binary("pursly") + '; echo "EX""IT=$?"')
        self.answer("Please enter the date (MM-DD-YY)", date)
        self.bar = DEPOSIT

    def on_menu(self, entry):
        """From the menu, where the bar stays on the action last used: the entry chosen."""
        self.term.wait_for("* End Session")
        self.choose(entry, self.bar)
        self.bar = entry

    def end_session(self):
        self.on_menu(END_SESSION)
        self.assertEqual(self.wait_exit(), 0)

    def deposit(self, amount=""):
        self.on_menu(DEPOSIT)
        self.answer("Income from PAY this week (ENTER=1200.00) (Z=Menu)", amount)
        self.answer("Amount of it to put in savings (ENTER=0) (Z=Menu)", "")
        self.answer("The deposit is made. Press any key.", " ", enter=False)

    def pay(self, item, amount, note, cover=None):
        """Pays the item (its number on the sheet); cover: None when the envelope holds enough,
        "U" from the unassigned money, or the sheet number of the envelope that covers it."""
        self.on_menu(PAY)
        self.term.wait_for("ENTER=Pay this item.")
        for _ in range(item - 1):
            self.term.type("2")
        self.term.key("Enter")
        self.answer("Amount paid", amount)
        if cover == "U":
            self.answer("U=Cover from unassigned", "U", enter=False)
        elif cover is not None:
            self.answer("U=Cover from unassigned", "E", enter=False)
            self.term.wait_for("Cover from this envelope")
            for _ in range(cover - 1):
                self.term.type("2")
            self.term.key("Enter")
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", note)
        done = "The move and the payment are recorded." if cover else "The payment is recorded."
        self.answer(done, " ", enter=False)

    def move(self, source, to, amount, savings=False):
        """Moves between two ends typed as the question takes them (an item's number, U, S)."""
        self.on_menu(MOVE)
        self.answer("Move from:", source)
        self.answer("Move to:", to)
        if savings:
            self.answer("Savings: reserve account 1-5, ENTER=free savings (Z=Menu)", "")
        self.answer("Move how much from", amount)
        self.answer("The move is recorded.", " ", enter=False)

    def reconcile(self, below_pursly, waiting):
        """Checking with the statement: its balance below_pursly cents under pursly's once the
        `waiting` newest entries (not on the statement yet) are left out; every other entry
        ticked, and the difference that remains (the bank's charge) taken."""
        self.on_menu(CHECKING)
        screen = self.term.wait_for("Balance on the bank statement (Z=Menu)")
        checking = cents(re.search(r"Checking balance by PURSLY +(-?[\d.]+)", screen).group(1))
        listed = int(re.search(r"Entries not yet cleared: (\d+)", screen).group(1))
        waiting_cents = sum(cents(a) for a in waiting)
        statement = checking + waiting_cents - below_pursly
        self.answer("Balance on the bank statement (Z=Menu)", "%.2f" % (statement / 100))
        self.term.wait_for("D=Done")
        # Newest first: the waiting ones are passed over, every older one ticked.
        for _ in waiting:
            self.term.type("2")
        for _ in range(listed - len(waiting)):
            self.term.type(" ")
            self.term.type("2")
        self.term.type("D")
        self.answer("Take the difference and record the statement? (Y/N)", "Y", enter=False)
        self.answer("The statement is recorded.", " ", enter=False)

    # The weeks of December 2026, Mondays.

    def first_week(self):
        self.start_pursly("12-07-26")
        self.deposit()
        # HOUSE's envelope holds a week's 200.00: the rest of the mortgage comes from the money
        # no envelope holds yet.
        self.pay(HOUSE, "", "chk 101", cover="U")
        self.pay(FOOD, "96.40", "grocer")
        self.end_session()

    def second_week(self):
        self.start_pursly("12-14-26")
        self.deposit()
        # The groceries come to more than FOOD holds: MISC covers the difference.
        self.pay(FOOD, "131.25", "grocer", cover=MISC)
        self.end_session()

    def third_week(self):
        self.start_pursly("12-21-26")
        self.deposit("1187.63")  # a short week
        self.move("3", "2", "20")  # MISC to FOOD
        self.pay(FOOD, "118.02", "market")
        self.move("U", "S", "150", savings=True)
        self.end_session()

    def fourth_week(self):
        self.start_pursly("12-28-26")
        self.deposit()
        self.pay(FOOD, "88.88", "grocer")
        self.pay(MISC, "12.50", "card")
        # The card payment is not on the statement yet, and the bank charged 2.75.
        self.reconcile(275, waiting=["12.50"])
        self.end_session()

    def test_a_month_of_a_household_reads_the_same_in_pursly_hledger_and_ledger(self):
        self.prepare_budget_and_income()
        self.term.key("Enter")  # Load PURSLY
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.bar = DEPOSIT
        self.end_session()
        for a_week in (self.first_week, self.second_week, self.third_week, self.fourth_week):
            a_week()
        self.check_the_books()
        if shutil.which("hledger"):
            waiting = subprocess.run(
                ["hledger", "-f", self.path(REGISTER), "reg", "--unmarked", "assets:checking"],
                check=True, capture_output=True, text=True).stdout
            self.assertEqual(len(waiting.splitlines()), 1, waiting)
            self.assertIn("Payment MISC card", waiting)

    def test_what_pursprep_changed_is_told_at_the_next_start(self):
        self.prepare_budget_and_income()
        self.term.key("Enter")  # Load PURSLY
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        opening = self.term.wait_for("There is no register yet: it begins now.")
        self.assertIn("The register begins with the budget as PURSFILE holds it:", opening)
        self.assertIn("  checking 1000.00: 0.00 in the 3 envelopes, 1000.00 unassigned;", opening)
        self.assertIn("  HOUSE owes 50000.00.", opening)
        self.assertIn("These figures are recorded as entry No. 1, the register's opening entry.",
                      opening)
        self.term.type(" ")
        self.bar = DEPOSIT
        self.deposit()
        self.pay(FOOD, "96.40", "grocer")  # FOOD keeps 3.60

        # To pursprep: GAS added before MISC, which moves down to make room, and FOOD deleted.
        self.on_menu(LOAD_PURSPREP)
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        self.term.wait_for("MENU")
        self.choose(PURSPREP_ADD_DELETE)
        self.answer("dd or ", "A", enter=False)
        self.answer("Is new item a Time-Payment account? (Y/N) (Z=Menu)", "N", enter=False)
        self.enter_weekly_item("1", "GAS", "40")
        self.answer("Are you done adding or deleting? (Y/N)", "N", enter=False)
        self.answer("dd or ", "D", enter=False)
        self.answer("Enter # of Budget-item you wish to delete.(1- 4 ) (Z=Menu)", "2")
        self.answer("Are you done adding or deleting? (Y/N)", "Y", enter=False)
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.term.wait_for("MENU")
        self.choose(PURSPREP_LOAD_PURSLY)

        # pursly tells what pursprep did, in the items' codes, and records it once.
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        told = self.term.wait_for("To continue, press any key.")
        for sentence in ("PURSPREP has changed the budget since the register's last entry:",
                         "MISC moved from item 3 to item 4 in PURSPREP.",
                         "FOOD was deleted in PURSPREP; its 3.60 went to MISC.",
                         "GAS was added in PURSPREP as item 3, its envelope at 0.00.",
                         "MISC's envelope went from 900.00 to 903.60 in PURSPREP.",
                         "These changes are recorded in the register as adjustment entry No. 4."):
            self.assertIn(sentence, told)
        self.assertNotIn("budget:", told)
        self.term.type(" ")
        self.bar = DEPOSIT
        self.end_session()
        self.start_pursly("12-07-26")
        self.assertNotIn("REGISTER CHECK", self.term.wait_for("* End Session"))
        self.end_session()
        self.check_the_books(codes=("HOUSE", "GAS", "MISC"))

    def check_the_books(self, codes=("HOUSE", "FOOD", "MISC")):
        done = subprocess.run([tmuxterm.binary("pursly"), "--check"], cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=10)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("PURSFILE and PURSFILE.journal agree", done.stdout)

        data = self.data_file()
        settings = data.settings()
        slots = {data.item_code(i).strip('"'): i for i in range(1, 39)}
        expected = {
            "assets:checking": cents(settings[3]),
            "assets:savings:free": cents(settings[8]),
            "liabilities:loan:HOUSE": -cents(data.item_amount(slots["HOUSE"], 5)),
        }
        for code in codes:
            expected["budget:" + code] = cents(data.item_amount(slots[code], 3))
        expected["budget:unassigned"] = expected["assets:checking"] - sum(
            expected["budget:" + code] for code in codes)
        journal = self.path(REGISTER)
        tools = []
        if shutil.which("hledger"):
            subprocess.run(["hledger", "check", "-f", journal], check=True, capture_output=True)
            tools.append(["hledger", "bal", "-f", journal, "--flat", "--no-total", "-E"])
        if shutil.which("ledger"):
            tools.append(["ledger", "-f", journal, "bal", "--flat", "--no-total", "-E"])
        if not tools:
            self.skipTest("neither hledger nor ledger is installed")
        for command in tools:
            with self.subTest(command[0]):
                done = subprocess.run(command, check=True, capture_output=True, text=True)
                shown = tool_balances(done.stdout)
                for account, figure in expected.items():
                    self.assertEqual(shown.get(account, 0), figure,
                                     "%s of %s:\n%s" % (command[0], account, done.stdout))


if __name__ == "__main__":
    tmuxterm.main()
