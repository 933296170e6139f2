"""Printing through a real print server: a private CUPS scheduler started by the test, with
one queue whose jobs are captured in files. With it the print offer appears and two printed
pages arrive as one job holding both; without a server no offer is made."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

CUPSD = shutil.which("cupsd") or "/usr/sbin/cupsd"
LPADMIN = shutil.which("lpadmin") or "/usr/sbin/lpadmin"
CUPS_DAEMON_DIR = "/usr/lib/cups/daemon"

# The queue's backend: writes each job to its own file, <path>.<job id>.
BACKEND = """#!/bin/sh
[ $# -eq 0 ] && { echo 'direct purscapture "Unknown" "Job capture"'; exit 0; }
out=${DEVICE_URI#purscapture:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$out.$1"
"""


class PrivatePrintServer:
    """A scheduler listening only on a socket in a temporary directory."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="purs-cups-")
        os.chmod(self.dir, 0o755)
        self.socket = os.path.join(self.dir, "cups.sock")
        self.jobs = os.path.join(self.dir, "out", "job")
        for sub in ("spool", "cache", "state", "tmp", "log", "out", "bin/backend", "bin/filter"):
            os.makedirs(os.path.join(self.dir, sub), exist_ok=True)
        os.symlink(CUPS_DAEMON_DIR, os.path.join(self.dir, "bin", "daemon"))
        backend = os.path.join(self.dir, "bin", "backend", "purscapture")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o700)  # run as the scheduler's own user
        self._write("cupsd.conf", """Listen {d}/cups.sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        self._write("cups-files.conf", """ServerRoot {d}
ServerBin {d}/bin
RequestRoot {d}/spool
CacheDir {d}/cache
StateDir {d}/state
TempDir {d}/tmp
ErrorLog {d}/log/error_log
AccessLog {d}/log/access_log
PageLog {d}/log/page_log
""")
        self.process = subprocess.Popen(
            [CUPSD, "-f", "-c", self._path("cupsd.conf"), "-s", self._path("cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise RuntimeError("the private print server did not start: " + self.log())
            time.sleep(0.05)
        env = dict(os.environ, CUPS_SERVER=self.socket)
        subprocess.run([LPADMIN, "-p", "purstest", "-E", "-v", "purscapture:" + self.jobs,
                        "-m", "raw"], env=env, check=True, capture_output=True)
        subprocess.run([LPADMIN, "-d", "purstest"], env=env, check=True, capture_output=True)

    def _path(self, name):
        return os.path.join(self.dir, name)

    def _write(self, name, text):
        with open(self._path(name), "w") as f:
            f.write(text.format(d=self.dir))

    def log(self):
        try:
            with open(self._path("log/error_log")) as f:
                return f.read()[-2000:]
        except OSError:
            return "(no log)"

    def captured_jobs(self, expected, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            files = sorted(glob.glob(self.jobs + ".*"))
            if len(files) >= expected or time.monotonic() > deadline:
                time.sleep(0.3)  # a further job would show up now
                files = sorted(glob.glob(self.jobs + ".*"))
                texts = []
                for name in files:
                    with open(name, "rb") as f:
                        texts.append(f.read().decode("utf-8"))
                return texts
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class Printing(tmuxterm.DataDirTest):
    @classmethod
    def setUpClass(cls):
        if not (os.access(CUPSD, os.X_OK) and os.access(LPADMIN, os.X_OK)
                and os.path.isdir(CUPS_DAEMON_DIR)):
            raise unittest.SkipTest("the CUPS scheduler (cupsd, lpadmin) is not installed")
        if os.geteuid() != 0:
            raise unittest.SkipTest("a private CUPS scheduler needs root here")
        cls.server = PrivatePrintServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def answer(self, question, text, enter=True):
        self.term.wait_for(question)
        self.term.type(text)
        if enter:
            self.term.key("Enter")

    def start_with_server(self, socket):
        # "EXIT""=" so that the command line itself never reads as the exit line
        self.term.run_cleared("stty -g > .stty-before; CUPS_SERVER=%s %s; echo \"EXIT\"\"=$?\"; "
                      "stty -g > .stty-after" % (socket, tmuxterm.binary("pursprep")))

    def create_small_budget(self):
        """Create Budget with the closing item alone, up to the save."""
        self.choose(0)
        self.answer("How many Time-Payment accounts? (Z=Menu)", "0")
        self.answer("End of explanation. (To continue, press any key.)", " ", enter=False)
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "3", enter=False)
        self.answer("Enter code (5 letters or less). If none, press <ENTER>.", "MISC")
        self.answer("Is this your last Code entry? (Y/N)", "Y", enter=False)
        self.answer("Enter payment required when due.", "50")
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.answer("The next step is to select Menu Option 'INITIATE INCOME/SVGS DATA.", " ",
                    enter=False)

    def print_page(self):
        self.answer("Do you want to print this page? (Y/N)", "Y", enter=False)
        self.answer("When printer is ON, press SHIFT D.", "D", enter=False)
        self.answer("To print page press SHIFT and PRTSC, and then press any key", " ",
                    enter=False)
        self.term.wait_for("MENU")

    def test_two_printed_pages_arrive_as_one_job_holding_both(self):
        self.pursconf_defaults()
        self.start_with_server(self.server.socket)
        self.enter_date()
        self.create_small_budget()
        self.print_page()
        self.assertEqual(self.server.captured_jobs(1, timeout=1.0), [])  # no form feed yet

        # Display Budget (the menu opens on Initiate Income/Savings Data).
        self.term.type("8")
        self.term.type("8")
        self.term.key("Enter")
        self.answer("End of explanation. (To continue, press any key.)", " ", enter=False)
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "3", enter=False)
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.print_page()

        jobs = self.server.captured_jobs(1)
        self.assertEqual(len(jobs), 1, self.server.log())
        lines = jobs[0].split("\n")
        self.assertEqual(len(lines), 2 * 25 + 1)  # two screens of 25 rows, each row ended
        self.assertIn("- BUDGET -", lines[0])
        self.assertIn("- BUDGET -", lines[25])
        self.assertTrue(lines[3].startswith(" 1 MISC"), lines[3])
        self.assertTrue(all(line == line.rstrip() for line in lines))

        self.choose(9)  # End Session
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()
        self.assertEqual(len(self.server.captured_jobs(1)), 1)  # nothing was pending

    def test_without_a_server_no_print_offer_is_made(self):
        self.pursconf_defaults()
        self.start_with_server(os.path.join(self.dir, "no-server.sock"))
        self.enter_date()
        self.create_small_budget()
        self.term.wait_for("MENU")
        self.assertNotIn("print this page", self.term.screen())
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)


if __name__ == "__main__":
    tmuxterm.main()
