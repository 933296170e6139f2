"""A real terminal for end-to-end tests: a private tmux server with one 80x25 window running
bash, into which tests type as a user would and whose screen they read back."""

import itertools
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest


def find_build():
    """The build folder the programs are taken from: PURS_BIN (ctest sets it to its own
    build), else the checkout's test build, build-ci as test.sh makes it, else build."""
    # A bench build (build-bench) is never taken unasked: it is built without the tests and
    # may be older than the sources under test.
    if os.environ.get("PURS_BIN"):
        return os.path.abspath(os.environ["PURS_BIN"])
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    for name in ("build-ci", "build"):
        folder = os.path.abspath(os.path.join(root, name))
        if os.path.exists(os.path.join(folder, "pursprep")):
            return folder
    return os.path.abspath(os.path.join(root, "build"))


BIN = find_build()
_counter = itertools.count()


def use_build(folder):
    """Takes the programs from folder from now on, here and in the scripts started from here."""
    global BIN
    BIN = os.path.abspath(folder)
    os.environ["PURS_BIN"] = BIN


def binary(name):
    return os.path.join(BIN, name)


class Term:
    def __init__(self, cwd, width=80, height=25):
        self.socket = "purs-e2e-%d-%d" % (os.getpid(), next(_counter))
        self.cwd = cwd
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self._env = env
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "main", "-x", str(width),
                  "-y", str(height), "-c", cwd, "env PS1='$ ' bash --norc --noprofile")
        self.tmux("set-option", "-g", "status", "off")
        self.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.wait_for("$")

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-u", "-L", self.socket, *args], env=self._env,
                              check=check, capture_output=True, text=True).stdout

    def type(self, text):
        """Types the text literally, one key per character."""
        if text:
            self.tmux("send-keys", "-t", "main", "-l", text)

    def key(self, *names):
        """Presses named keys: Enter, Escape, BSpace, Up, Down, F1, C-c ..."""
        self.tmux("send-keys", "-t", "main", *names)

    def run(self, command):
        self.type(command)
        self.key("Enter")

    def run_cleared(self, command):
        """Runs the command once the screen is cleared and the last run's exit line is gone,
        so that no wait for the new run's "EXIT=" can see the old one's."""
        self.run("clear")
        self.wait_gone("EXIT=")
        self.run(command)

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "main")

    def rows(self):
        rows = self.screen().split("\n")
        return (rows + [""] * 25)[:25]

    def wait_for(self, text, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            shown = self.screen()
            if text in shown:
                return shown
            if time.monotonic() > deadline:
                raise AssertionError("%r not on screen after %.0f s; screen:\n%s"
                                     % (text, timeout, shown))
            time.sleep(0.02)

    def wait_gone(self, text, timeout=10.0):
        deadline = time.monotonic() + timeout
        while text in self.screen():
            if time.monotonic() > deadline:
                raise AssertionError("%r still on screen" % text)
            time.sleep(0.02)

    def row(self, number):
        """Screen row number (1..25) as shown, padded with blanks to the full width."""
        return self.rows()[number - 1].ljust(80)

    def wait_at(self, row, col, text, timeout=10.0):
        """Waits until text stands on screen row `row` from column `col` (both from 1)."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.row(row)
            if shown[col - 1:col - 1 + len(text)] == text:
                return self.rows()
            if time.monotonic() > deadline:
                raise AssertionError("%r not at row %d, column %d after %.0f s; screen:\n%s"
                                     % (text, row, col, timeout, self.screen()))
            time.sleep(0.02)

    def styled_rows(self):
        """The screen rows with their colour changes as escape sequences."""
        rows = self.tmux("capture-pane", "-p", "-e", "-t", "main").split("\n")
        return (rows + [""] * 25)[:25]

    def close(self):
        self.tmux("kill-server", check=False)


class PursFile:
    """The data file's lines, reached by the documented layout: lines count from 1, items and
    columns from 1, and every value is the text written for it (texts keep their quotes)."""

    def __init__(self, data):
        self.lines = data.decode("latin-1").split("\r\n")

    def to_bytes(self):
        return "\r\n".join(self.lines).encode("latin-1")

    def line(self, number):
        return self.lines[number - 1]

    def set_line(self, number, text):
        self.lines[number - 1] = text

    @staticmethod
    def item_code_line(i):
        return i

    @staticmethod
    def item_terms_line(i, j):
        return 39 + 2 * (i - 1) + (j - 1)

    @staticmethod
    def income_code_line(i):
        return 114 + i

    @staticmethod
    def income_amount_line(i, j):
        return 121 + 3 * (i - 1) + (j - 1)

    @staticmethod
    def item_amount_line(i, j):
        return 139 + 6 * (i - 1) + (j - 1)

    @staticmethod
    def item_freq_line(i):
        return 372 + i

    @staticmethod
    def savings_line(j):
        return 410 + j

    @staticmethod
    def week_flag_line(i, j):
        return 416 + 5 * (i - 1) + (j - 1)

    @staticmethod
    def month_flag_line(i, m):
        return 606 + 12 * (i - 1) + (m - 1)

    SETTINGS_LINE, FLAGS_LINE = 1234, 1235

    def item_code(self, i):
        return self.line(self.item_code_line(i))

    def item_terms(self, i, j):
        return self.line(self.item_terms_line(i, j))

    def income_code(self, i):
        return self.line(self.income_code_line(i))

    def income_amount(self, i, j):
        return self.line(self.income_amount_line(i, j))

    def item_amount(self, i, j):
        return self.line(self.item_amount_line(i, j))

    def item_amounts(self, i):
        return [self.item_amount(i, j) for j in range(1, 7)]

    def item_freq(self, i):
        return self.line(self.item_freq_line(i))

    def savings(self, j):
        return self.line(self.savings_line(j))

    def week_flags(self, i):
        return [self.line(self.week_flag_line(i, j)) for j in range(1, 6)]

    def month_flags(self, i):
        return [self.line(self.month_flag_line(i, m)) for m in range(1, 13)]

    def settings(self):
        """DiskSetup, ItemCount, TimePayCount, CheckingBalance, CheckingAux, CheckingCopy,
        TotalSavings, TotalReserve, FreeSavings and the four reserved items, as written."""
        return self.line(self.SETTINGS_LINE).split(",")

    def flags(self):
        """SetupDone, IncomeSavingsDone, ReservedFlag, as written."""
        return self.line(self.FLAGS_LINE).split(",")


class DataDirTest(unittest.TestCase):
    """Each test gets a fresh data directory and a terminal whose shell runs in it."""

    def setUp(self):
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed")
        self.dir = tempfile.mkdtemp(prefix="purs-e2e-")
        self.term = Term(self.dir)

    def tearDown(self):
        self.term.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def pursconf_defaults(self):
        subprocess.run([binary("pursconf"), "--defaults"], cwd=self.dir, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True)

    def start(self, program="pursprep"):
        self.run_in_shell(binary(program))

    def run_in_shell(self, command):
        """Runs a command in the terminal's shell, noting the terminal settings before and
        after and the exit status (written so the typed line itself never matches)."""
        self.term.run("stty -g > .stty-before; %s; echo \"EX\"\"IT=$?\";"
                      " stty -g > .stty-after"
                      % command)

    def program_pid(self, name="pursprep"):
        """The process id of the program running in the terminal's session (directly in its
        shell or under a shell of its own)."""
        session = self.term.tmux("list-panes", "-t", "main", "-F", "#{pane_pid}").split()[0]
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            found = subprocess.run(["pgrep", "-x", "-s", session, name], capture_output=True,
                                   text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.02)
        raise AssertionError(name + " is not running")

    def wait_exit(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            found = re.search(r"EXIT=(\d+)", self.term.screen())
            if found:
                return int(found.group(1))
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end; screen:\n" + self.term.screen())
            time.sleep(0.02)

    def assert_terminal_restored(self):
        self.wait_settings_noted()
        self.assertEqual(self.read(".stty-before"), self.read(".stty-after"))

    def wait_settings_noted(self, timeout=5.0):
        """Waits until the shell has finished writing the terminal settings after the program
        (the file exists, empty, as soon as the shell opens it for stty's answer)."""
        deadline = time.monotonic() + timeout
        after = self.path(".stty-after")
        while time.monotonic() < deadline:
            if os.path.exists(after) and self.read(".stty-after").endswith(b"\n"):
                return
            time.sleep(0.02)
        raise AssertionError("the terminal settings after the program were not written")

    def enter_date(self, date="12-20-26"):
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.type(date)
        self.term.key("Enter")
        self.term.wait_for("MENU")

    def choose(self, row_index, from_index=0):
        """Moves the menu bar from entry from_index (the top unless told) to entry row_index
        and presses Enter."""
        for _ in range(row_index - from_index):
            self.term.type("2")
        for _ in range(from_index - row_index):
            self.term.type("8")
        self.term.key("Enter")

    def answer(self, question, text, enter=True):
        """Waits for the question, types the answer and, unless told not to, Enter. Blanks at
        the end of the question are not waited for: the screen shows none before the answer."""
        self.term.wait_for(question.rstrip())
        self.term.type(text)
        if enter:
            self.term.key("Enter")

    def data_file(self, name="PURSFILE"):
        return PursFile(self.read(name))

    def write_data_file(self, data_file, name="PURSFILE"):
        with open(self.path(name), "wb") as f:
            f.write(data_file.to_bytes())

    def wait_highlighted(self, entry, timeout=10.0):
        """Waits until the menu bar (red background) stands on the entry with this text."""
        deadline = time.monotonic() + timeout
        bar = re.compile(r"\x1b\[(?:[0-9]+;)*41m([^\x1b]*)")
        while True:
            bars = [m.group(1) for row in self.term.styled_rows() for m in bar.finditer(row)]
            if any(b.strip() == entry.strip() for b in bars):
                return
            if time.monotonic() > deadline:
                raise AssertionError("menu bar on %r, not on %r" % (bars, entry))
            time.sleep(0.02)

    def enter_weekly_item(self, week, code, payment):
        """After an add has found the new item's slot: the week of the month, then the row of
        a weekly item with its code and payment."""
        self.answer("Which Week of the month? (1-5) (Z=Menu)", week, enter=False)
        self.answer("Enter code (5 letters or less). If none, press <ENTER>.", code)
        self.answer("Enter payment required when due.", payment)
        self.answer("Enter how often paid", "W")

    def create_three_item_budget(self):
        """From the menu with the bar on Create Budget: creates, through the program, the budget
        of one monthly time-payment account HOUSE (rate .08, escrow 100, balance 50000, payment
        800 due in week 1), a weekly FOOD of 100 and the closing MISC of 50, in week 3 of the
        month; ends on the next menu after the save."""
        self.choose(0)
        self.answer("How many Time-Payment accounts? (Z=Menu)", "1")
        self.term.wait_for("End of explanation. (To continue, press any key.)")
        self.term.type(" ")
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "3", enter=False)
        self.answer("Enter code (5 letters or less). If none, press <ENTER>.", "HOUSE")
        self.answer("Enter ANNUAL Interest Rate", ".08")
        self.answer("Enter  Escrow (ENTER '0' IF NONE)", "100")
        self.answer("Enter Balance (Omit '$')", "50000")
        self.answer("Enter payment required when due.", "800")
        self.answer("Enter how often paid", "M")
        self.answer("whittle the arrears down to 0. Press any key.", " ", enter=False)
        self.answer("Reread? (Y/n)", "N", enter=False)
        self.term.wait_gone("Reread? (Y/n)")
        self.answer("Wk of month bill is due (1-4)", "1", enter=False)
        self.answer("Enter No. of payments in arrears", "0")
        self.answer("Enter code (5 letters or less). If none, press <ENTER>.", "FOOD")
        self.answer("Enter payment required when due.", "100")
        self.answer("Enter how often paid", "W")
        self.answer("Enter code (5 letters or less). If none, press <ENTER>.", "MISC")
        self.answer("Is this your last Code entry? (Y/N)", "Y", enter=False)
        self.answer("Enter payment required when due.", "50")
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.answer("The next step is to select Menu Option 'INITIATE INCOME/SVGS DATA.", " ",
                    enter=False)
        self.term.wait_for("MENU")


def main():
    unittest.main(verbosity=2)
