"""One program at a time on a data directory: a second one is refused and touches nothing,
a killed holder never blocks the next start, and the hand-overs between pursprep and pursly
keep the lock."""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import tmuxterm  # noqa: E402

IN_USE = 3
LOAD_PURSLY, ZERO = 6, 7


class SharedDirectory(tmuxterm.DataDirTest):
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
        self.assertTrue(os.path.exists(self.path("PURSFILE.LCK")))  # kept, unlocked
        self.start()  # and taken again at once
        self.enter_date()
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)

    def test_a_save_keeps_a_pursfile_changed_since_it_was_loaded(self):
        # What a program that takes no lock (an older copy, a program of another machine on a
        # shared disk) may do behind the back of this one.
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        others = self.data_file()
        others.set_line(others.item_code_line(1), '"OTHER"')
        self.write_data_file(others, "PURSFILE.new")
        os.rename(self.path("PURSFILE.new"), self.path("PURSFILE"))
        changed = self.read("PURSFILE")
        self.choose(ZERO)
        self.term.wait_for("Proceed? (Y/N)")
        self.term.type("Y")
        self.term.wait_for("PURSFILE was changed by another program: not saved")
        self.term.wait_for("Hit any key to return to system")
        self.term.type("x")
        self.assertEqual(self.wait_exit(), 1)
        self.assertEqual(self.read("PURSFILE"), changed)

    def test_the_hand_overs_both_ways_keep_the_directory_locked(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        pid = self.program_pid()
        self.choose(LOAD_PURSLY)
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.assertEqual(self.program_pid("pursly"), pid)  # exec keeps the process id
        self.assert_refused_by(pid)
        # This directory holds no budget yet: pursly says so and hands back to pursprep,
        # the lock still with the same process.
        self.term.key("Enter")
        self.answer("Load PURSPREP now? (Y/N)", "Y", enter=False)
        self.enter_date()
        self.assertEqual(self.program_pid("pursprep"), pid)
        self.assert_refused_by(pid)
        self.choose(9)  # End Session
        self.assertEqual(self.wait_exit(), 0)
        self.assertEqual(self.second("pursconf", "--defaults").returncode, 0)


if __name__ == "__main__":
    fault_run.main()
