"""The terminal is given back whatever ends the program, control keys never break in, and
resizes (below 80x25 too) leave the screen right again."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402


class TerminalSignals(tmuxterm.DataDirTest):
    def start_program(self):
        # In a shell of its own: an interactive shell drops the rest of its command line
        # when the program dies of SIGINT. "EXIT""=" so that the command line itself never
        # reads as the exit line.
        self.term.run_cleared("sh -c 'stty -g > .stty-before; %s; echo \"EXIT\"\"=$?\"; "
                      "stty -g > .stty-after'" % tmuxterm.binary("pursprep"))
        self.term.wait_for("Please enter the date (MM-DD-YY)")

    def children(self, parent, name=None):
        command = ["pgrep", "-P", str(parent)] + (["-x", name] if name else [])
        return subprocess.run(command, capture_output=True, text=True).stdout.split()

    def program_pid(self):
        """The program, the child of the sh started by the pane's shell."""
        shell = self.term.tmux("list-panes", "-t", "main", "-F", "#{pane_pid}").split()[0]
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            for wrapper in self.children(shell):
                programs = self.children(wrapper, "pursprep")
                if programs:
                    return int(programs[0])
            time.sleep(0.02)
        raise AssertionError("the program is not running")

    def test_ending_signals_give_the_terminal_back_and_keep_the_data_file(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig.name):
                for name in (".stty-before", ".stty-after"):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                self.start_program()
                self.term.type("12-2")  # in the middle of a typed line
                self.term.wait_for("12-2")
                os.kill(self.program_pid(), sig)
                self.assertEqual(self.wait_exit(), 128 + sig)
                self.assert_terminal_restored()
                self.assertEqual(self.read("PURSFILE"), before)

    def test_control_keys_arrive_as_keys_and_never_break_in(self):
        self.pursconf_defaults()
        self.start_program()
        pid = self.program_pid()
        self.term.key("C-c", "C-\\", "C-z", "C-s", "C-q")
        time.sleep(0.3)
        os.kill(pid, 0)  # still running
        # Ctrl-S did not stop the output: the typed answer and the menu still show.
        self.term.type("\b" * 5 + "12-20-26")
        self.term.key("Enter")
        shown = self.term.wait_for("MENU", timeout=5)
        self.assertIn("End Session", shown)

    def test_resizes_below_the_minimum_ask_for_room_and_redraw_afterwards(self):
        self.pursconf_defaults()
        self.start_program()
        self.term.type("12-20-26")
        self.term.key("Enter")
        self.term.wait_for("MENU")
        pid = self.program_pid()
        for width, height in [(60, 20), (100, 30), (79, 25), (80, 24), (120, 40), (40, 10)] * 5:
            self.term.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        shown = self.term.wait_for("(now 40x10).")
        self.assertIn("Please make this window at least 80 colu", shown)  # wrapped at 40
        self.term.type("2")  # ignored while the window is too small
        self.term.tmux("resize-window", "-t", "main", "-x", "80", "-y", "25")
        shown = self.term.wait_for("MENU")
        self.assertNotIn("Please make this window", shown)
        os.kill(pid, 0)
        rows = shown.split("\n")
        self.assertIn("* Create Budget", rows[6])
        self.assertIn("End Session", rows[15])
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()


if __name__ == "__main__":
    tmuxterm.main()
