"""One program at a time on a data directory: a second one is refused and touches nothing,
a killed holder never blocks the next start, and the hand-over to pursly keeps the lock."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import tmuxterm  # noqa: E402

IN_USE = 3
LOAD_PURSLY = 6


class SharedDirectory(tmuxterm.DataDirTest):
    def program_pid(self, name="pursprep"):
        shell = self.term.tmux("list-panes", "-t", "main", "-F", "#{pane_pid}").split()[0]
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            found = subprocess.run(["pgrep", "-P", shell, "-x", name], capture_output=True,
                                   text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.02)
        raise AssertionError(name + " is not running")

    def second(self, *command):
        return subprocess.run([tmuxterm.binary(command[0]), *command[1:]], cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=10)

    def assert_refused_by(self, pid):
        files = {name: self.read(name) for name in ("PURSFILE", "CLRVALUE")}
        for command in (["pursprep"], ["pursly"], ["pursconf", "--defaults"]):
            with self.subTest(command=command[0]):
                done = self.second(*command)
                self.assertEqual(done.returncode, IN_USE)
                self.assertEqual(done.stderr, "%s: the budget in this directory is open in "
                                 "another program (process %d)\n" % (command[0], pid))
                self.assertEqual(done.stdout, "")
        self.assertEqual({name: self.read(name) for name in files}, files)

    def test_a_second_program_is_refused_and_a_killed_holder_blocks_nothing(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        pid = self.program_pid()
        self.assert_refused_by(pid)
        os.kill(pid, signal.SIGKILL)
        self.wait_exit()
        self.assertTrue(os.path.exists(self.path("PURSFILE.LCK")))  # stale, and harmless
        self.start()
        self.enter_date()
        self.assert_refused_by(self.program_pid())
        self.choose(9)  # End Session
        self.assertEqual(self.wait_exit(), 0)
        self.assertFalse(os.path.exists(self.path("PURSFILE.LCK")))

    def test_the_hand_over_to_pursly_keeps_the_directory_locked(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        pid = self.program_pid()
        self.choose(LOAD_PURSLY)
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.assertEqual(self.program_pid("pursly"), pid)  # exec keeps the process id
        self.assert_refused_by(pid)
        # This directory holds no budget yet: pursly says so and ends on N.
        self.term.key("Enter")
        self.answer("Load PURSPREP now? (Y/N)", "N", enter=False)
        self.assertEqual(self.wait_exit(), 0)
        self.assertEqual(self.second("pursconf", "--defaults").returncode, 0)


if __name__ == "__main__":
    tmuxterm.main()
