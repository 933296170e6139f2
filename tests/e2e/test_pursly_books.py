"""pursly's books as other programs read them: the budget file beside the register, which
hledger's budget report reads with the register, and pursly --check, which a backup script runs
beside a program at work in the directory."""

import csv
import io
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402
import test_pursly_week as week  # noqa: E402

END_SESSION = 7


class PurslyBooks(tmuxterm.DataDirTest):
    prepare_budget_and_income = week.PurslyWeek.prepare_budget_and_income
    open_pursly_on_its_first_day = week.PurslyWeek.open_pursly_on_its_first_day
    deposit_the_estimate = week.PurslyWeek.deposit_the_estimate
    pay_house = week.PurslyWeek.pay_house

    def check(self, *arguments):
        done = subprocess.run([tmuxterm.binary("pursly"), "--check", *arguments], cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=10)
        return done.returncode, done.stdout, done.stderr

    def files(self):
        return {name: self.read(name) for name in os.listdir(self.dir)
                if not name.startswith(".stty")}

    def start_pursly(self, date):
        self.term.run("clear")
        self.run_in_shell(tmuxterm.binary("pursly"))
        self.answer("Please enter the date (MM-DD-YY)", date)

    def end_session(self):
        self.term.wait_for("* End Session")
        # The bar waits on the last action, and the menu goes on past End Session: the bar
        # goes to the top first, where it stops.
        self.term.type("8" * 8)
        self.choose(END_SESSION)
        self.assertEqual(self.wait_exit(), 0)

    def test_budget_against_actual_and_the_check_beside_a_running_program(self):
        self.open_pursly_on_its_first_day()
        self.term.wait_for("* End Session")

        # pursly holds the directory at its menu: the check reads beside it, and writes nothing.
        before = self.files()
        self.assertEqual(self.check(), (0, "PURSFILE and PURSFILE.journal agree: 1 entry, the "
                                           "last of 2026-12-07.\n", ""))
        self.assertEqual(self.files(), before)

        # The week's deposit, and the mortgage paid.
        self.deposit_the_estimate()
        self.term.type(" ")
        self.term.wait_for("* End Session")
        self.pay_house("")
        self.term.type(" ")
        self.end_session()

        if shutil.which("hledger"):
            report = subprocess.run(
                ["hledger", "-f", self.path("PURSFILE.budget.journal"), "balance", "--budget",
                 "-M", "-O", "csv"], check=True, capture_output=True, text=True).stdout
            rows = {row[0]: row[1:] for row in csv.reader(io.StringIO(report))}
            self.assertEqual(rows["Account"], ["2026-12", "budget"])
            # December 2026 has four Mondays: four weeks of FOOD, MISC and PAY.
            # HOUSE's payment is budgeted as it splits at the balance owed: its interest and
            # escrow are spending, the rest pays the loan down (below the opening balance).
            self.assertEqual(rows["expenses:HOUSE"], ["$433.33", "$433.33"])
            self.assertEqual(rows["liabilities:loan:HOUSE"], ["$-49633.33", "$366.67"])
            self.assertEqual(rows["expenses:FOOD"], ["", "$400.00"])
            self.assertEqual(rows["expenses:MISC"], ["", "$200.00"])
            self.assertEqual(rows["income:PAY"], ["$-1200.00", "$-4800.00"])

        # The next start budgets HOUSE at the balance the payment left; a start with the budget
        # unchanged after it leaves the budget file as it is.
        self.start_pursly("12-08-26")
        self.end_session()
        with open(self.path("PURSFILE.budget.journal"), encoding="utf-8") as budget_file:
            self.assertIn("    (expenses:HOUSE)                     $430.89\n", budget_file.read())
        budget = os.stat(self.path("PURSFILE.budget.journal"))
        self.start_pursly("12-08-26")
        self.end_session()
        again = os.stat(self.path("PURSFILE.budget.journal"))
        self.assertEqual((again.st_ino, again.st_mtime_ns), (budget.st_ino, budget.st_mtime_ns))

        # A checking balance changed behind pursly's back, and a bad argument.
        data = self.data_file()
        settings = data.settings()
        self.assertEqual(settings[3], "1400")
        settings[3] = "1500"
        data.set_line(data.SETTINGS_LINE, ",".join(settings))
        self.write_data_file(data)
        self.assertEqual(self.check(), (
            1, "PURSFILE and PURSFILE.journal differ in 2 figures, the first: Checking: 1400.00 "
               "in the register, 1500.00 in PURSFILE.\n", ""))
        self.assertEqual(self.check("now"), (
            2, "", 'pursly: takes no arguments, not "now" (try pursly --help)\n'))
        os.remove(self.path("PURSFILE.journal"))
        self.assertEqual(self.check(), (1, "", "pursly: PURSFILE.journal: File not found\n"))


if __name__ == "__main__":
    tmuxterm.main()
