"""pursly's register under attack: signals during an action, a full disk or a read-only
register at the append, registers edited or put back by hand, odd answers. Each case drives the
real pursly in tmux on the small fixture and checks the files with hledger and ledger, which
must accept every register pursly leaves."""

import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing",
                                "py"))
import fault_run  # noqa: E402
import test_full_disk  # noqa: E402  (its filling of a small disk)
import tmuxterm  # noqa: E402

REGISTER = "PURSFILE.journal"
DEPOSIT, PAY, ENVELOPES, END_SESSION = 0, 1, 3, 7
CHECKING_AT_START = "612.34"  # the small fixture's checking balance


def can_drop_privileges():
    return os.geteuid() == 0 and shutil.which("setpriv") is not None


class PurslyRegister(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        subprocess.run([tmuxterm.binary("write_fixture"), self.dir, "small"], check=True)

    # --- driving pursly -------------------------------------------------------------------
    def start_pursly(self, date="12-21-26", as_nobody=False):
        program = tmuxterm.binary("pursly")
        if as_nobody:
            program = "setpriv --reuid=65534 --regid=65534 --clear-groups " + program
        for name in (".stty-before", ".stty-after"):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        # In a shell of its own, so that the pane's shell survives whatever ends the program.
        self.term.run_cleared("sh -c 'stty -g > .stty-before; %s; echo \"EXIT\"\"=$?\"; "
                      "stty -g > .stty-after'" % program)
        self.answer("Please enter the date (MM-DD-YY)", date)

    def open_register(self, date="12-21-26"):
        """A first session that opens the register and ends."""
        self.start_pursly(date)
        self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.end_session()

    def at_menu(self):
        return self.term.wait_for("* End Session")

    def end_session(self):
        self.at_menu()
        # The bar waits on the last action, and the menu goes on past End Session: the bar
        # goes to the top first, where it stops.
        self.term.type("8" * 8)
        self.choose(END_SESSION)
        self.assertEqual(self.wait_exit(), 0)

    def deposit_estimates(self, again=False):
        """From the menu: a deposit of every source's estimate, nothing to savings (again: a
        second one in the week); returns once the last answer is typed."""
        self.at_menu()
        self.choose(DEPOSIT)
        if again:
            self.answer("Deposit more this week? (Y/N)", "Y", enter=False)
        self.answer("Income from SALRY this week (ENTER=900.00) (Z=Menu)", "")
        self.answer("Income from RENT this week (ENTER=100.00) (Z=Menu)", "")
        self.answer("Amount of it to put in savings (ENTER=0) (Z=Menu)", "")

    # --- the files ------------------------------------------------------------------------
    def register(self):
        return self.read(REGISTER).decode("utf-8")

    def write_register(self, text, mode="w"):
        with open(self.path(REGISTER), mode + "b") as f:
            f.write(text.encode("utf-8") if isinstance(text, str) else text)

    def kinds(self):
        return re.findall(r"; pursly: \d+ (\w+) \d+", self.register())

    def checking_in_file(self):
        return float(self.data_file().settings()[3])

    def assert_tools_accept(self):
        for command in (["hledger", "-f", self.path(REGISTER), "check"],
                        ["ledger", "-f", self.path(REGISTER), "bal"]):
            if shutil.which(command[0]) is None:
                continue
            done = subprocess.run(command, capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, " ".join(command) + ":\n" + done.stderr)
            self.assertEqual(done.stderr.strip(), "", " ".join(command))

    def hledger_balance(self, account):
        done = subprocess.run(["hledger", "-f", self.path(REGISTER), "bal", "--flat", "-N",
                               "--no-elide", "^" + account + "$"],
                              capture_output=True, text=True, check=True)
        return done.stdout.split()[0].replace("$", "") if done.stdout.strip() else "0"


class DoneMeansOnDisk(PurslyRegister):
    def test_a_closed_terminal_at_the_done_message_keeps_the_deposit(self):
        self.open_register()
        self.start_pursly()
        self.deposit_estimates()
        self.term.wait_for("The deposit is made. Press any key.")
        os.kill(self.program_pid("pursly"), signal.SIGHUP)
        self.assertEqual(self.wait_exit(), 128 + signal.SIGHUP)
        self.assertEqual(self.kinds(), ["opening", "deposit"])
        self.assertAlmostEqual(self.checking_in_file(), 1612.34, places=2)
        self.assert_tools_accept()
        self.start_pursly()
        self.at_menu()  # nothing to report: the deposit is whole in both files
        self.end_session()

    def test_a_signal_at_any_moment_records_the_deposit_whole_or_not_at_all(self):
        self.open_register()
        rounds = random.Random(18)
        for round in range(8):
            sig = (signal.SIGTERM, signal.SIGHUP)[round % 2]
            with self.subTest(round=round, signal=sig.name):
                before = len(self.kinds())
                self.start_pursly()
                self.deposit_estimates(again="deposit" in self.kinds())
                time.sleep(rounds.uniform(0, 0.03))
                os.kill(self.program_pid("pursly"), sig)
                self.wait_exit()
                deposits = len(self.kinds()) - before
                self.assertIn(deposits, (0, 1))
                registered = float(self.hledger_balance("assets:checking"))
                # Whole: the file has the register's checking; not at all: neither changed.
                self.assertAlmostEqual(self.checking_in_file(), registered, places=2)
                self.assert_tools_accept()


class OneRetryForEveryWrite(PurslyRegister):
    RETRY = "Press R to save again once space is freed or the disk is ready."

    def deposit_retried(self, fault, mend, at_menu=lambda: None):
        """A deposit whose register append meets fault (at_menu() sets it up once the program
        waits at the menu); mend() frees the way and R records the deposit."""
        self.start_pursly(as_nobody=self.as_nobody)
        self.at_menu()
        at_menu()
        self.deposit_estimates()
        shown = self.term.wait_for(fault)
        self.assertIn(self.RETRY, shown)
        self.assertIn("Hit any key to return to system", shown)
        self.assertEqual(self.kinds(), ["opening"])
        mend()
        self.term.type("R")
        self.answer("The deposit is made. Press any key.", " ", enter=False)
        self.end_session()
        self.assertEqual(self.kinds(), ["opening", "deposit"])  # once, never twice
        self.assertAlmostEqual(self.checking_in_file(), 1612.34, places=2)
        self.assert_tools_accept()
        self.start_pursly()
        self.at_menu()  # the two files agree: nothing to report
        self.end_session()

    def onto_small_tmpfs(self):
        """The data directory, its files kept, on a tmpfs of 128 KiB that a test can fill;
        skipped where no tmpfs can be mounted (not root, or no permission)."""
        if os.geteuid() != 0:
            self.skipTest("needs root to mount a small tmpfs")
        fixture = {name: self.read(name) for name in os.listdir(self.dir)}
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128k", "tmpfs", self.dir],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a tmpfs here: " + mounted.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", "-l", self.dir], check=False)
        for name, data in fixture.items():
            with open(self.path(name), "wb") as f:
                f.write(data)
        self.term.run("cd " + self.dir)  # onto the new file system

    def test_r_after_space_is_freed_records_the_deposit_once(self):
        self.as_nobody = False
        self.onto_small_tmpfs()
        self.open_register()
        # The register made to end on a page of its own, so the entry needs a new one.
        opened = self.register()
        self.write_register("; " + "-" * (-(len(opened) + 3) % 4096) + "\n" + opened)
        self.assertEqual(len(self.read(REGISTER)) % 4096, 0)
        self.deposit_retried("Disk full", lambda: os.remove(self.path("fill")),
                             lambda: test_full_disk.FullDisk.fill(self))

    def cover_from_unassigned(self):
        """From the menu: 1.00 paid from MORTG's empty envelope, covered from the unassigned
        money; returns once the last answer is typed."""
        self.at_menu()
        self.choose(PAY)
        self.answer("ENTER=Pay this item.", "", enter=True)
        self.answer("Amount paid (ENTER=", "1")
        self.answer("U=Cover from unassigned", "U", enter=False)
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", "")

    def test_a_full_disk_between_a_covers_two_entries_keeps_neither(self):
        self.onto_small_tmpfs()
        self.open_register()
        opened = {name: self.read(name) for name in os.listdir(self.dir)}
        # Once with room, to learn how long the move's and the payment's entries are.
        self.start_pursly()
        self.cover_from_unassigned()
        self.answer("The move and the payment are recorded. Press any key.", " ", enter=False)
        self.end_session()
        self.assertEqual(self.kinds(), ["opening", "move", "payment"])
        covered = self.read(REGISTER)
        payment_at = covered.rindex(b"\n", 0, covered.index(b"; pursly: 3 payment")) + 1
        move_length = payment_at - len(opened[REGISTER])
        payment_length = len(covered) - payment_at
        for name, data in opened.items():
            with open(self.path(name), "wb") as f:
                f.write(data)
        # The register then ends where its page has room for the move but not the payment.
        room = move_length + payment_length // 2
        text = opened[REGISTER].decode("utf-8")
        self.write_register("; " + "-" * ((-(len(text) + 3) - room) % 4096) + "\n" + text)
        self.assertEqual(-len(self.read(REGISTER)) % 4096, room)
        padded = self.read(REGISTER)
        self.start_pursly()
        self.at_menu()
        test_full_disk.FullDisk.fill(self)
        self.cover_from_unassigned()
        self.assertIn(self.RETRY, self.term.wait_for("Disk full"))
        self.term.wait_for("Hit any key to return to system")
        self.term.type("X")  # not tried again: pursly stops
        self.wait_exit()
        os.remove(self.path("fill"))
        self.assertEqual(self.read(REGISTER), padded)  # the move taken back with the payment
        self.assertEqual(self.read("PURSFILE"), opened["PURSFILE"])
        self.assert_tools_accept()
        self.start_pursly()
        self.at_menu()  # the two files agree: nothing to report
        self.end_session()

    @unittest.skipUnless(can_drop_privileges(), "needs root to run pursly as another user")
    def test_r_after_the_register_is_made_writable_records_the_deposit_once(self):
        self.as_nobody = True
        self.open_register()
        for name in os.listdir(self.dir):
            os.chmod(self.path(name), 0o666)
        os.chmod(self.path(REGISTER), 0o444)
        os.chmod(self.dir, 0o777)
        self.deposit_retried("Permission denied",
                             lambda: os.chmod(self.path(REGISTER), 0o666))


class AnyRegisterTheToolsRead(PurslyRegister):
    def continue_past_reports(self):
        """Presses a key on each report of the register's check until the menu shows."""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            shown = self.term.screen()
            if "* End Session" in shown:
                return
            if "To continue, press any key." in shown:
                self.term.type(" ")
                self.term.wait_gone("To continue, press any key.")
            time.sleep(0.05)
        self.fail("no menu after the register's check:\n" + self.term.screen())

    def raise_checking_in_pursprep(self):
        data = self.data_file()
        settings = data.settings()
        settings[3] = "%.2f" % (float(settings[3]) + 100)
        data.set_line(data.SETTINGS_LINE, ",".join(settings))
        self.write_data_file(data)

    def test_a_register_in_the_shapes_the_tools_read_takes_the_next_deposit(self):
        shapes = [
            ("one line end at the end", lambda t: t[:-1], False),
            ("CRLF line ends", lambda t: t.replace("\n", "\r\n"), False),
            ("a comment line appended", lambda t: t + "; checked by hand\n", False),
            ("no line end, and an adjustment due at start", lambda t: t[:-2], True),
            ("CRLF, and an adjustment due at start", lambda t: t.replace("\n", "\r\n"), True),
        ]
        for what, shape, adjust in shapes:
            with self.subTest(what):
                for name in os.listdir(self.dir):
                    if name != "CLRVALUE":
                        os.remove(self.path(name))
                subprocess.run([tmuxterm.binary("write_fixture"), self.dir, "small"], check=True)
                self.open_register()
                self.write_register(shape(self.register()))
                if adjust:
                    self.raise_checking_in_pursprep()
                self.start_pursly()
                self.continue_past_reports()
                self.deposit_estimates()
                self.answer("The deposit is made. Press any key.", " ", enter=False)
                self.end_session()
                self.assertEqual(self.kinds()[-1], "deposit")
                self.assert_tools_accept()

    def test_garbage_at_the_end_is_kept_as_comments_both_tools_read(self):
        self.open_register()
        self.write_register(b"2026-12-22 Dep\xff\xfeosit \x1b[2J caf\xc3\xa9", mode="a")
        self.start_pursly()
        self.answer("is cut short", " ", enter=False)
        self.at_menu()
        self.end_session()
        text = self.read(REGISTER)
        self.assertIn(b"; damaged: 2026-12-22 Dep\\xFF\\xFEosit \\x1B[2J caf\xc3\xa9\n", text)
        self.assert_tools_accept()


class TheComparisonAtStart(PurslyRegister):
    def pay_first_item(self, amount=""):
        """From the menu: pays the item under the marker (MORTG), its payment unless told."""
        self.at_menu()
        self.choose(PAY)
        self.answer("ENTER=Pay this item.", "", enter=True)
        self.answer("Amount paid (ENTER=", amount)
        self.answer("Y=Pay anyway N=No (Z=Menu)", "Y", enter=False)  # more than the envelope
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", "")
        self.answer("The payment is recorded. Press any key.", " ", enter=False)

    def week_of_entries(self):
        """The register opened, a deposit and MORTG's payment: entries 1 to 3."""
        self.start_pursly()
        self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.deposit_estimates()
        self.answer("The deposit is made. Press any key.", " ", enter=False)
        self.pay_first_item()
        self.end_session()
        self.assertEqual(self.kinds(), ["opening", "deposit", "payment"])

    def test_entries_changed_by_hand_with_their_assertions_stop_the_start(self):
        self.week_of_entries()
        whole = self.register()
        lines = whole.split("\n")
        payment = next(k for k, line in enumerate(lines) if "; pursly: 3 payment" in line)
        deposit = next(k for k, line in enumerate(lines) if "; pursly: 2 deposit" in line)

        def paid_more(text):  # 900.00 made 901.00, on checking and the principal alike
            out = text.split("\n")
            for k in range(payment + 1, payment + 6):
                out[k] = out[k].replace("-900.00 =", "-901.00 =")
            principal = next(k for k in range(payment + 1, len(out))
                             if out[k].strip().startswith("liabilities:loan:MORTG "))
            figure = re.search(r"(\d+)\.(\d\d)", out[principal])
            cents = int(figure.group(1)) * 100 + int(figure.group(2)) + 100
            out[principal] = out[principal].replace(
                figure.group(0), "%d.%02d" % (cents // 100, cents % 100))
            return "\n".join(out)

        def asserted(text):
            out = text.split("\n")
            checking = deposit + 1 + next(k for k, line in enumerate(out[deposit + 1:])
                                          if "assets:checking" in line)
            out[checking] = re.sub(r"= \$(\d)",
                                   lambda m: "= $" + str((int(m.group(1)) + 1) % 10), out[checking])
            return "\n".join(out)

        last_entry = whole[whole.rfind("\n\n", 0, len(whole) - 2) + 2:]
        cases = [("a payment of 900.00 made 901.00", paid_more, "Entry No. 3 of the register"),
                 ("an asserted balance changed", asserted, "Entry No. 2 of the register"),
                 ("the last entry doubled", lambda t: t + last_entry,
                  "Entry No. 3 of the register")]
        for what, change, where in cases:
            with self.subTest(what):
                self.write_register(change(whole))
                register, data = self.read(REGISTER), self.read("PURSFILE")
                self.start_pursly()
                shown = self.answer_report("does not add up")
                self.assertIn(where, shown)
                self.assertIn("then start PURSLY again.", shown)
                self.assertNotEqual(self.wait_exit(), 0)
                self.assertEqual(self.read(REGISTER), register)
                self.assertEqual(self.read("PURSFILE"), data)

    def test_an_item_renamed_in_its_slot_takes_its_envelope_arrears_and_loan_along(self):
        self.week_of_entries()  # MORTG paid beyond its envelope: arrears
        data = self.data_file()
        arrears, balance = data.item_amount(1, 6), data.item_amount(1, 5)
        self.assertNotEqual(float(arrears), 0)
        data.set_line(data.item_code_line(1), '"ERG"')  # pursprep renames MORTG in its slot
        self.write_data_file(data)
        register = self.register()
        self.start_pursly()
        shown = self.term.wait_for("To continue, press any key.")
        self.assertIn("MORTG is now ERG: its envelope, arrears and loan go with it.", shown)
        self.assertNotIn("New in PURSFILE", shown)
        self.term.type(" ")
        self.end_session()
        after = self.data_file()
        self.assertEqual(after.item_amount(1, 6), arrears)  # never worked out again
        self.assertEqual(after.item_amount(1, 5), balance)
        self.assert_tools_accept()
        self.assertEqual(float(self.hledger_balance("budget:MORTG")), 0)
        self.assertEqual(self.hledger_balance("budget:ERG"),
                         re.findall(r"\(budget:MORTG\)\s+\S+ = \$?(\S+)", register)[-1])
        # The loan's account goes along: the old one closed, the new one owing what it owed.
        self.assertEqual(float(self.hledger_balance("liabilities:loan:MORTG")), 0)
        self.assertEqual(self.hledger_balance("liabilities:loan:ERG"),
                         re.findall(r"liabilities:loan:MORTG\s+\S+ = \$?(\S+)", register)[-1])

    def answer_report(self, text):
        shown = self.term.wait_for(text)
        self.term.wait_for("To continue, press any key.")
        self.term.type(" ")
        return shown

    def test_an_older_register_put_back_is_said_and_never_written_into_the_arrears(self):
        self.start_pursly()
        self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.deposit_estimates()
        self.answer("The deposit is made. Press any key.", " ", enter=False)
        self.end_session()
        older = self.read(REGISTER)
        self.start_pursly()
        self.pay_first_item()  # entry No. 3, MORTG's payment
        self.end_session()
        arrears = self.data_file().item_amount(1, 6)
        self.write_register(older)

        # N: nothing changed, and the way to mend it said.
        self.start_pursly()
        shown = self.term.wait_for(
            "The register ends before entry No. 3 that PURSFILE already holds.")
        self.assertIn("put it back as PURSFILE.journal and start PURSLY again.", shown)
        data = self.read("PURSFILE")
        self.answer("as an adjustment? (Y/N)", "N", enter=False)
        self.assertNotEqual(self.wait_exit(), 0)
        self.assertEqual(self.read(REGISTER), older)
        self.assertEqual(self.read("PURSFILE"), data)

        # Y: the file's figures recorded, its arrears as they stand.
        self.start_pursly()
        self.answer("as an adjustment? (Y/N)", "Y", enter=False)
        self.answer("They are recorded in the register as an adjustment entry.", " ",
                    enter=False)
        self.end_session()
        self.assertEqual(self.kinds(), ["opening", "deposit", "adjustment"])
        self.assertEqual(self.data_file().item_amount(1, 6), arrears)
        self.assert_tools_accept()
        self.start_pursly()
        self.at_menu()  # agreed since
        self.end_session()


class SmallerFaults(PurslyRegister):
    def test_an_item_with_an_empty_code_is_a_row_so_row_4_pays_row_4(self):
        data = self.data_file()
        data.set_line(data.item_code_line(3), '""')  # ELEC's code emptied
        self.write_data_file(data)
        self.open_register()
        self.start_pursly()
        self.at_menu()
        self.choose(PAY)
        self.term.wait_for("ENTER=Pay this item.")
        self.term.type("222")  # the marker three rows down: row 4
        self.term.key("Enter")
        self.term.wait_for("Paying FOOD: payment 150.00")

    def test_a_date_long_after_the_last_entry_is_confirmed_first(self):
        self.open_register("12-21-26")
        self.start_pursly("01-12-62")  # the year typed wrong
        shown = self.term.wait_for("Is 01-12-62 the right date? (Y/N)")
        self.assertIn("more than eight weeks after the register's last entry, 12-21-26.", shown)
        self.term.type("N")
        self.answer("Please enter the date (MM-DD-YY)", "01-12-27")
        self.end_session()

    def test_a_dangling_register_link_is_refused_with_its_message(self):
        os.symlink("gone/" + REGISTER, self.path(REGISTER))
        before = self.read("PURSFILE")
        self.start_pursly()
        shown = self.term.wait_for("Hit any key to return to system")
        self.assertIn(REGISTER + " is a link to a file that is missing", shown)
        self.assertNotIn("There is no register yet", shown)
        self.term.type(" ")
        self.assertNotEqual(self.wait_exit(), 0)
        self.assertEqual(self.read("PURSFILE"), before)
        self.assertTrue(os.path.islink(self.path(REGISTER)))

    def test_a_bar_and_a_semicolon_in_a_note_reach_both_tools_as_typed(self):
        self.open_register()
        self.start_pursly()
        self.at_menu()
        self.choose(PAY)
        self.term.wait_for("ENTER=Pay this item.")
        self.term.type("222")
        self.term.key("Enter")
        self.answer("Amount paid (ENTER=150.00) (Z=Menu)", "10")
        self.answer("Y=Pay anyway N=No (Z=Menu)", "Y", enter=False)
        self.answer("Note: check number or shop (ENTER=none) (Z=Menu)", "chk 7 ; late|shop")
        self.answer("The payment is recorded. Press any key.", " ", enter=False)
        self.end_session()
        self.assert_tools_accept()
        payees = subprocess.run(["hledger", "-f", self.path(REGISTER), "payees", "desc:FOOD"],
                                capture_output=True, text=True, check=True).stdout
        self.assertEqual(payees, "Payment FOOD chk 7 \uff1b late\u00a6shop\n")
        ledger = subprocess.run(["ledger", "-f", self.path(REGISTER), "payees"],
                                capture_output=True, text=True, check=True).stdout
        self.assertIn("Payment FOOD chk 7 \uff1b late\u00a6shop\n", ledger)


if __name__ == "__main__":
    fault_run.main()
