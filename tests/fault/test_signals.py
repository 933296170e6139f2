"""Every signal that ends the program gives the terminal back first; SIGPIPE and SIGXFSZ end
nothing, and a file-size limit reached by a save is "Disk full" with the last good file kept."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import tmuxterm  # noqa: E402

ZERO = 7
ENDING = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF,
          signal.SIGXCPU, signal.SIGTRAP, signal.SIGSYS, signal.SIGPWR, signal.SIGIO,
          signal.SIGRTMIN, signal.SIGRTMAX]


class Signals(tmuxterm.DataDirTest):
    def start_program(self, before=""):
        # In a shell of its own, so that the pane's shell survives whatever ends the program.
        for name in (".stty-before", ".stty-after"):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        self.term.run_cleared("sh -c '%s stty -g > .stty-before; %s; echo \"EXIT\"\"=$?\"; "
                      "stty -g > .stty-after'" % (before, tmuxterm.binary("pursprep")))
        self.term.wait_for("Please enter the date (MM-DD-YY)")

    def test_each_ending_signal_gives_the_terminal_back(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        for sig in ENDING:
            with self.subTest(signal=sig.name):
                self.start_program()
                self.term.type("12-2")
                self.term.wait_for("12-2")
                os.kill(self.program_pid(), sig)
                self.assertEqual(self.wait_exit(), 128 + sig)
                self.assert_terminal_restored()
                self.assertEqual(self.read("PURSFILE"), before)

    def test_sigpipe_and_sigxfsz_end_nothing(self):
        self.pursconf_defaults()
        self.start_program()
        pid = self.program_pid()
        for sig in (signal.SIGPIPE, signal.SIGXFSZ):
            os.kill(pid, sig)
        time.sleep(0.2)
        self.enter_date()
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

    def test_a_file_size_limit_during_a_save_is_disk_full(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        self.assertGreater(len(before), 4096)
        self.start_program("ulimit -f 4;")  # blocks of 1024 bytes
        self.enter_date()
        self.choose(ZERO)
        self.term.wait_for("Proceed? (Y/N)")
        self.term.type("Y")
        self.term.wait_for("Disk full")
        self.term.wait_for("Hit any key to return to system")
        self.term.type("x")
        self.assertEqual(self.wait_exit(), 1)
        self.assert_terminal_restored()
        self.assertEqual(self.read("PURSFILE"), before)
        self.assertEqual(sorted(f for f in os.listdir(self.dir) if "TMP" in f), [])


if __name__ == "__main__":
    fault_run.main()
