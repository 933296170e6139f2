"""The hand-over between pursprep and pursly: keys typed while the other program starts
(Ctrl-C, Ctrl-\\, Ctrl-Z) end neither program and the terminal comes back as it was; a signal
sent meanwhile waits for the started program, which gives the terminal back as it ends; the
sibling is the one beside the running program or on PATH, never one the data directory
carries.

The started sibling is made slow to start (a script beside a copy of the program that waits,
then starts the real one), so that the keys surely fall into the hand-over."""

import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import tmuxterm  # noqa: E402

LOAD_PURSLY = 6
INTERRUPTS = ["C-c", "C-\\", "C-z"]


def write_script(path, text):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text)
    os.chmod(path, 0o755)


class HandOver(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        self.bin = os.path.join(self.dir, ".bin")  # beside the copies, apart from the data
        os.mkdir(self.bin)
        self.pursconf_defaults()

    def program_with_slow_sibling(self, program, sibling):
        """A copy of program whose sibling, beside it, waits a second before it starts. The
        wait is Python's, which leaves the signal mask and the terminal as it found them, as
        the start of a program does (a shell would unblock the signals while it waits)."""
        shutil.copy(tmuxterm.binary(program), self.bin)
        path = os.path.join(self.bin, sibling)
        real = tmuxterm.binary(sibling)
        with open(path, "w") as f:
            f.write("#!%s\nimport os, time\ntime.sleep(1)\nos.execv(%r, [%r])\n"
                    % (sys.executable, real, real))
        os.chmod(path, 0o755)
        return path.replace(sibling, program)

    def type_interrupts_for(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.term.key(*INTERRUPTS)
            time.sleep(0.05)

    def test_interrupt_keys_during_either_hand_over_end_nothing(self):
        self.run_in_shell(self.program_with_slow_sibling("pursprep", "pursly"))
        self.enter_date()
        self.choose(LOAD_PURSLY)
        self.type_interrupts_for(1.2)
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        pid = self.program_pid("pursly")
        self.term.key("BSpace", "BSpace", "BSpace")  # whatever the keys left in the answer
        self.term.key("Enter")
        # No budget in this directory yet: pursly offers pursprep back, which starts at once.
        self.answer("Load PURSPREP now? (Y/N)", "Y", enter=False)
        self.enter_date()
        self.assertEqual(self.program_pid("pursprep"), pid)
        self.choose(9)  # End Session
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

    def test_interrupt_keys_while_pursprep_starts_from_pursly_end_nothing(self):
        self.run_in_shell(self.program_with_slow_sibling("pursly", "pursprep"))
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.key("Enter")
        self.answer("Load PURSPREP now? (Y/N)", "Y", enter=False)
        self.type_interrupts_for(1.2)
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.key("BSpace", "BSpace", "BSpace")
        self.enter_date()
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

    def test_a_signal_sent_during_the_hand_over_is_held_until_the_started_program_handles_it(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                self.term.run("clear")
                # Under a shell of its own, whose status the pane's shell prints whatever
                # ended the program (it drops the rest of a line after a child's SIGINT).
                self.run_in_shell("sh -c '%s; exit $?'"
                                  % self.program_with_slow_sibling("pursprep", "pursly"))
                self.enter_date()
                pid = self.program_pid()
                self.choose(LOAD_PURSLY)
                time.sleep(0.3)  # the sibling's script waits
                os.kill(pid, sig)
                self.assertEqual(self.wait_exit(), 128 + sig)
                self.assert_terminal_restored()

    def test_a_sibling_in_the_data_directory_is_never_run(self):
        # A data directory copied from elsewhere carries its own "pursly"; no pursly lies
        # beside this copy of pursprep, and the PATH names the current directory twice.
        shutil.copy(tmuxterm.binary("pursprep"), self.bin)
        write_script(self.path("pursly"), "touch RAN\n")
        self.run_in_shell("PATH=:.:$PATH " + os.path.join(self.bin, "pursprep"))
        self.enter_date()
        self.choose(LOAD_PURSLY)
        self.term.wait_for("File not found")
        self.term.wait_for("Hit any key to return to system")
        self.term.type("x")
        self.assertEqual(self.wait_exit(), 1)
        self.assertFalse(os.path.exists(self.path("RAN")))
        self.assert_terminal_restored()

    def test_a_sibling_that_cannot_be_started_stops_with_the_terminal_given_back(self):
        shutil.copy(tmuxterm.binary("pursprep"), self.bin)
        with open(os.path.join(self.bin, "pursly"), "wb") as f:
            f.write(b"\x7fELF, but not a program")  # exec fails once the terminal is given up
        os.chmod(os.path.join(self.bin, "pursly"), 0o755)
        self.run_in_shell(os.path.join(self.bin, "pursprep"))
        self.enter_date()
        self.choose(LOAD_PURSLY)
        self.term.wait_for("File not found")
        self.term.wait_for("Hit any key to return to system")
        self.term.key("C-c")  # a key, as ever on this screen
        self.assertEqual(self.wait_exit(), 1)
        self.assert_terminal_restored()

    def test_a_sibling_on_path_is_started_when_none_lies_beside(self):
        shutil.copy(tmuxterm.binary("pursprep"), self.bin)
        on_path = os.path.join(self.dir, ".path")
        os.mkdir(on_path)
        os.symlink(tmuxterm.binary("pursly"), os.path.join(on_path, "pursly"))
        write_script(self.path("pursly"), "touch RAN\n")
        self.run_in_shell("PATH=.:%s:$PATH %s" % (on_path, os.path.join(self.bin, "pursprep")))
        self.enter_date()
        self.choose(LOAD_PURSLY)
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.assertTrue(self.program_pid("pursly"))
        self.assertFalse(os.path.exists(self.path("RAN")))


if __name__ == "__main__":
    fault_run.main()
