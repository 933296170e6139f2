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

BIN = os.environ.get("PURS_BIN") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
_counter = itertools.count()


def binary(name):
    return os.path.join(os.path.abspath(BIN), name)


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

    def close(self):
        self.tmux("kill-server", check=False)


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
        self.term.run("stty -g > .stty-before; %s; echo \"EX\"\"IT=$?\"; stty -g > .stty-after"
                      % command)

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
        deadline = time.monotonic() + 5
        while not os.path.exists(self.path(".stty-after")) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.read(".stty-before"), self.read(".stty-after"))

    def enter_date(self, date="12-20-26"):
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.type(date)
        self.term.key("Enter")
        self.term.wait_for("MENU")

    def choose(self, row_index):
        """Moves the menu bar down row_index entries from the top and presses Enter."""
        for _ in range(row_index):
            self.term.type("2")
        self.term.key("Enter")


def main():
    unittest.main(verbosity=2)
