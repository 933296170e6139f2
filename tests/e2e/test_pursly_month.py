"""A month of a household with pursly: a deposit every week, the mortgage and the groceries
paid, an overspent envelope covered from another, the bank's statement of the first fortnight
imported (what was typed matched and cleared, a bill not typed given an envelope) and once
more by mistake (nothing recorded twice), a payment from the wrong envelope voided and paid
again, moves between envelopes and to savings, the statement at the month's end reconciled by
ticking what it shows (a card payment it does not show yet waits, the bank's charge is taken).
Then hledger and ledger read the register, and every balance they give is the figure PURSFILE
holds, to the cent; pursly --check says the two agree, and hledger lists as cleared exactly
the entries matched, ticked and taken.

Each week is a function of its own, so that a week can take on more of a household's doings."""

import csv
import io
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import pursly_steps  # noqa: E402
import tmuxterm  # noqa: E402
import test_pursly_week as week  # noqa: E402

# The menu's entries, from the top.
DEPOSIT, PAY, MOVE, CHECKING, REGISTER_VIEW, LOAD_PURSPREP, END_SESSION = 0, 1, 2, 4, 5, 6, 7
IMPORT = pursly_steps.IMPORT
PURSPREP_LOAD_PURSLY, PURSPREP_ADD_DELETE = 6, 8  # pursprep's menu entries, from the top
HOUSE, FOOD, MISC = 1, 2, 3  # the items' numbers on the sheet
REGISTER = "PURSFILE.journal"

# The bank's first fortnight, imported in the second week: the two deposits and the three
# payments typed (each posted a day later), and the water bill, which was not.
FORTNIGHT = [
    ("D1", "20261208", 1200.00, "ACME PAYROLL"),
    ("D2", "20261208", -800.00, "CHECK 101", "101"),
    ("D3", "20261208", -96.40, "GROCER"),
    ("D4", "20261215", 1200.00, "ACME PAYROLL"),
    ("D5", "20261215", -131.25, "GROCER"),
    ("D6", "20261215", -45.00, "CITY WATER"),
]
FORTNIGHT_CLOSING = 1000 + sum(t[2] for t in FORTNIGHT)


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
    open_pursly_on_its_first_day = week.PurslyWeek.open_pursly_on_its_first_day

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

    def void_the_newest(self, question):
        """The Register's newest entry voided, the question that says what it puts back
        answered Y."""
        self.on_menu(REGISTER_VIEW)
        self.term.wait_for("REGISTER, NEWEST FIRST")
        pursly_steps.void_entry(self, question)

    def import_the_fortnight(self):
        """The bank's statement of the first fortnight: the five entries typed matched, the
        water bill paid from MISC, chosen on the sheet; its balance then agrees with the opening
        ticked, and the statement is recorded."""
        with open(self.path("bank.ofx"), "w") as f:
            f.write(pursly_steps.ofx_statement(FORTNIGHT, FORTNIGHT_CLOSING, "20261201",
                                               "20261215"))
        self.term.wait_for("* End Session")
        pursly_steps.import_statement(self, self.bar)
        self.bar = IMPORT
        shown = self.term.wait_for("A=All Z=Menu")
        self.assertIn("5 matched, 0 recorded already, 1 new.", shown)
        self.assertIn("12-15-26  CITY WATER", shown)
        self.term.type("E")
        self.term.wait_for("ENTER=Pay it from this envelope.")
        self.term.type("N")
        self.answer("Item number? (Z=Menu)", str(MISC))
        self.term.wait_for("pay MISC")
        self.term.type("A")
        self.answer("Record the statement as the list shows it? (Y/N)", "Y", enter=False)
        self.answer("The statement is imported. Press any key.", " ", enter=False)
        shown = self.term.wait_for("The balances agree.")
        self.assertIn("\u221a 12-07-26  Opening balances", shown)
        self.term.type("D")
        self.answer("The statement is recorded. Press any key.", " ", enter=False)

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
        self.import_the_fortnight()
        self.end_session()

    def third_week(self):
        self.start_pursly("12-21-26")
        # The fortnight's statement once more, by mistake: it records nothing.
        before = self.read(REGISTER)
        pursly_steps.import_statement(self, self.bar)
        self.bar = IMPORT
        self.answer("Nothing new in bank.ofx: its 6 transactions are recorded already.", " ",
                    enter=False)
        self.assertEqual(self.read(REGISTER), before)
        self.deposit("1187.63")  # a short week
        self.move("3", "2", "20")  # MISC to FOOD
        # The market's bill paid from MISC by mistake: voided, and paid again from FOOD.
        self.pay(MISC, "118.02", "market")
        self.void_the_newest("Void the payment of 118.02 from MISC on 12-21-26? (Y/N)")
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
        self.open_pursly_on_its_first_day()
        self.bar = DEPOSIT
        self.end_session()
        self.first_week()
        self.second_week()
        # The fortnight's statement cleared what it matched and what it paid, and its balance
        # agreeing cleared the opening.
        fortnight = [
            ("Opening balances", "$1000.00"),
            ("Deposit", "$1200.00"), ("Payment HOUSE chk 101", "$-800.00"),
            ("Payment FOOD grocer", "$-96.40"), ("Deposit", "$1200.00"),
            ("Payment FOOD grocer", "$-131.25"), ("Payment MISC CITY WATER", "$-45.00"),
        ]
        self.assert_cleared(fortnight)
        self.assertEqual(re.findall(r"^    ; bank: (\S+)$", self.read(REGISTER).decode(), re.M),
                         [t[0] for t in FORTNIGHT])
        self.third_week()
        self.fourth_week()
        self.check_the_books()
        # At the month's end every entry ticked is cleared besides them (the void and the
        # payment it takes back among them), and the bank's charge taken; only the card waits.
        self.assert_cleared(fortnight + [
            ("Deposit", "$1187.63"), ("Payment MISC market", "$-118.02"),
            ("Void of No. 12: payment of 118.02 from MISC", "$118.02"),
            ("Payment FOOD market", "$-118.02"),
            ("Move unassigned to free savings", "$-150.00"),
            ("Deposit", "$1200.00"), ("Payment FOOD grocer", "$-88.88"),
            ("Checking agreed with the statement", "$-2.75"),
        ])
        if not shutil.which("hledger"):
            return
        waiting = subprocess.run(
            ["hledger", "-f", self.path(REGISTER), "reg", "--unmarked", "assets:checking"],
            check=True, capture_output=True, text=True).stdout
        self.assertEqual(len(waiting.splitlines()), 1, waiting)
        self.assertIn("Payment MISC card", waiting)

    def assert_cleared(self, expected):
        """hledger lists as cleared in checking exactly the entries of expected, (description,
        amount) each, in any order."""
        if not shutil.which("hledger"):
            return
        listed = subprocess.run(
            ["hledger", "-f", self.path(REGISTER), "reg", "--cleared", "assets:checking",
             "-O", "csv"], check=True, capture_output=True, text=True).stdout
        self.assertEqual(sorted((row["description"], row["amount"])
                                for row in csv.DictReader(io.StringIO(listed))),
                         sorted(expected), listed)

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
