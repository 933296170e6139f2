"""The data directory's lock against a hostile or unlucky user: a file named like a lock file
(a hard link to PURSFILE, an unreadable one, one removed under a running program) neither
harms a file nor lets a second program in; a read-only directory is locked all the same and
pursly there records nothing; a refused start leaves no file behind; every refusal line fits
the terminal.

The cases that need a user who cannot write where root can are run as nobody when the tests
run as root (and as the user running them otherwise)."""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import tmuxterm  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import test_pursly_week as week  # noqa: E402

IN_USE = 3
NOBODY = 65534
PROGRAMS = [["pursprep"], ["pursly"], ["pursconf", "--defaults"]]


def as_user():
    """The command prefix that runs a program as a user who is refused what a plain user is
    refused: nobody under root, nothing otherwise."""
    if os.geteuid() != 0:
        return []
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]


def can_act_as_user():
    return os.geteuid() != 0 or shutil.which("setpriv") is not None


class Lock(tmuxterm.DataDirTest):
    def run_second(self, command):
        return subprocess.run(as_user() + [tmuxterm.binary(command[0]), *command[1:]],
                              cwd=self.dir, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=10)

    def hand_to_user(self):
        if os.geteuid() == 0:
            for name in [""] + os.listdir(self.dir):
                os.chown(self.path(name), NOBODY, NOBODY)

    def start_as_user(self, program="pursprep"):
        self.run_in_shell(" ".join(as_user() + [tmuxterm.binary(program)]))

    def assert_refused(self, pid):
        files = {name: self.read(name) for name in ("PURSFILE", "CLRVALUE")}
        for command in PROGRAMS:
            with self.subTest(command=command[0]):
                done = self.run_second(command)
                self.assertEqual(done.returncode, IN_USE, done.stderr)
                self.assertEqual(done.stderr, "%s: the budget here is open in another "
                                 "program (process %d)\n" % (command[0], pid))
                self.assertLessEqual(max(len(line) for line in done.stderr.splitlines()), 80)
        self.assertEqual({name: self.read(name) for name in files}, files)

    def test_a_hard_link_named_like_the_lock_file_leaves_pursfile_whole(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        if os.path.exists(self.path("PURSFILE.LCK")):  # as earlier versions left one
            os.remove(self.path("PURSFILE.LCK"))
        os.link(self.path("PURSFILE"), self.path("PURSFILE.LCK"))
        self.start("pursly")
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.assertEqual(self.read("PURSFILE"), before)
        self.term.key("Enter")
        self.answer("Load PURSPREP now? (Y/N)", "N", enter=False)
        self.assertEqual(self.wait_exit(), 0)
        self.assertEqual(self.read("PURSFILE"), before)

    @unittest.skipUnless(can_act_as_user(), "needs setpriv to run the programs as nobody")
    def test_no_lock_file_however_tampered_with_lets_a_second_program_in(self):
        def unreadable():
            with open(self.path("PURSFILE.LCK"), "w") as f:
                f.write("1\n")
            os.chmod(self.path("PURSFILE.LCK"), 0)

        def removed():
            if os.path.exists(self.path("PURSFILE.LCK")):
                os.remove(self.path("PURSFILE.LCK"))

        def read_only():
            removed()
            os.chmod(self.dir, 0o555)

        for tamper in (unreadable, removed, read_only):
            with self.subTest(tamper=tamper.__name__):
                os.chmod(self.dir, 0o755)
                self.pursconf_defaults()
                self.hand_to_user()
                self.start_as_user()
                self.enter_date()
                tamper()
                self.assert_refused(self.program_pid())
                self.choose(9)  # End Session
                self.assertEqual(self.wait_exit(), 0)
                self.term.run("clear")
        os.chmod(self.dir, 0o755)

    def open_register(self):
        """A budget made in pursprep and pursly's first start on it: the register opened."""
        week.PurslyWeek.prepare_budget_and_income(self)
        self.term.key("Enter")  # Load PURSLY
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        self.answer("There is no register yet: it begins now.", " ", enter=False)
        self.term.wait_for("* End Session")
        self.choose(7)  # End Session
        self.assertEqual(self.wait_exit(), 0)

    def restart_read_only(self):
        """pursly started again as a user who may append to the register but write nothing
        else in the directory; the data file and the register as they were before."""
        files = {name: self.read(name) for name in ("PURSFILE", "PURSFILE.journal")}
        self.hand_to_user()
        os.chmod(self.path("PURSFILE.journal"), 0o666)  # a register that may be appended to
        os.chmod(self.dir, 0o555)
        self.term.run("clear")
        self.start_as_user("pursly")
        self.answer("Please enter the date (MM-DD-YY)", "12-07-26")
        return files

    @unittest.skipUnless(can_act_as_user(), "needs setpriv to run pursly as nobody")
    def test_pursly_in_a_read_only_directory_records_nothing(self):
        self.open_register()
        files = self.restart_read_only()
        # Deposit, Pay a bill or spend, Move money, Checking; the bar stays on the last.
        for action, last in ((0, 0), (1, 0), (2, 1), (4, 2)):
            self.term.wait_for("* End Session")
            self.choose(action, last)
            self.answer("Nothing can be saved here: Permission denied. Press any key.", " ",
                        enter=False)
        self.term.wait_for("* End Session")
        self.choose(7, 4)
        self.assertEqual(self.wait_exit(), 0)
        os.chmod(self.dir, 0o755)
        self.assertEqual({name: self.read(name) for name in files}, files)

    @unittest.skipUnless(can_act_as_user(), "needs setpriv to run pursly as nobody")
    def test_pursly_in_a_read_only_directory_records_no_adjustment_at_its_start(self):
        self.open_register()
        # pursprep raises the checking balance: the next start would record an adjustment.
        data = self.data_file()
        settings = data.settings()
        settings[3] = "%.2f" % (float(settings[3]) + 100)
        data.set_line(data.SETTINGS_LINE, ",".join(settings))
        self.write_data_file(data)
        files = self.restart_read_only()
        self.term.wait_for("Nothing can be saved here: Permission denied.")
        self.term.key("Space")
        self.term.wait_for("* End Session")
        self.choose(7)
        self.assertEqual(self.wait_exit(), 0)
        os.chmod(self.dir, 0o755)
        self.assertEqual({name: self.read(name) for name in files}, files)

    def test_a_start_refused_in_an_empty_directory_leaves_no_file(self):
        for program in ("pursprep", "pursly"):
            with self.subTest(program=program):
                self.term.run("clear")
                self.start(program)
                self.term.wait_for("File not found")
                self.term.type("x")
                self.assertEqual(self.wait_exit(), 1)
                self.assertEqual(sorted(os.listdir(self.dir)), [".stty-after", ".stty-before"])


if __name__ == "__main__":
    fault_run.main()
