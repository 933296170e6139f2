"""pursconf in a real 80-column terminal: every line it shows fits the terminal, and leaving
at any of its questions (Z, or Ctrl-C) leaves the data directory exactly as it was."""

import os
import subprocess
import time

import tmuxterm

BACKUP = "Your choice (1-5, Enter for 4, Z to leave):"
REPLACE_BUDGET = "everything in it. Replace it? (yes/no, Z to leave):"
REPLACE_DAMAGED = "Replace it with a new, empty budget? (yes/no, Z to leave):"


class Pursconf(tmuxterm.DataDirTest):
    def setUp(self):
        super().setUp()
        # The data directory is a folder of its own, apart from the shell's notes of the
        # terminal settings.
        self.data = self.path("budget")
        os.mkdir(self.data)

    def contents(self):
        """Every file of the data directory with its bytes, directories as "/". The lock's
        own file is not the set-up's doing."""
        found = {}
        for name in os.listdir(self.data):
            if name == "PURSFILE.LCK":
                continue
            path = os.path.join(self.data, name)
            found[name] = "/" if os.path.isdir(path) else open(path, "rb").read()
        return found

    @staticmethod
    def wait_gone(pid, timeout=10.0):
        deadline = time.monotonic() + timeout
        while os.path.exists("/proc/%d" % pid):
            if time.monotonic() > deadline:
                raise AssertionError("pursconf (process %d) did not end" % pid)
            time.sleep(0.02)

    def shown_lines(self):
        """What pursconf showed: the terminal's lines after the typed command, rows wrapped
        by the terminal joined."""
        lines = self.term.tmux("capture-pane", "-p", "-J", "-S", "-", "-t", "main").split("\n")
        typed = max(i for i, line in enumerate(lines) if "stty -g > .stty-before" in line)
        return lines[typed + 1:]

    def test_each_question_fits_and_leaving_it_changes_nothing(self):
        fresh, set_up, damaged = "fresh", "set up", "damaged"
        cases = [  # the directory, the answers and the question each waits for, the leaving key
            (fresh, [(BACKUP, "Z")], None),
            (fresh, [(BACKUP, "9"), ("digits 1 to 5, or Z.", "z")], None),
            (fresh, [(BACKUP, None)], "C-c"),
            (set_up, [(REPLACE_BUDGET, "Z")], None),
            (set_up, [(REPLACE_BUDGET, "yes"), (BACKUP, "Z")], None),
            (set_up, [(REPLACE_BUDGET, None)], "C-c"),
            (damaged, [(REPLACE_DAMAGED, "y"), (BACKUP, "z")], None),
        ]
        for directory, answers, key in cases:
            with self.subTest(directory=directory, answers=answers, key=key):
                for name in os.listdir(self.data):
                    os.remove(os.path.join(self.data, name))
                if directory != fresh:
                    subprocess.run([tmuxterm.binary("pursconf"), "--defaults", "--no-blink"],
                                   cwd=self.data, check=True, capture_output=True,
                                   stdin=subprocess.DEVNULL)
                if directory == damaged:
                    with open(os.path.join(self.data, "PURSFILE"), "wb") as f:
                        f.write(b'"short"\r\n')
                before = self.contents()
                self.term.run("clear")
                self.term.wait_gone("EXIT=")
                self.run_in_shell("(cd budget && %s --mono)" % tmuxterm.binary("pursconf"))
                for question, answer in answers:
                    self.term.wait_for(question)
                    if answer is not None:
                        self.term.run(answer)
                if key is None:
                    self.assertEqual(self.wait_exit(), 1)
                    self.term.wait_for("Left with nothing written; the directory is as it was.")
                else:
                    # The shell drops the rest of its command line after a Ctrl-C, so the end
                    # is seen as the program gone.
                    pid = self.program_pid("pursconf")
                    self.term.key(key)
                    self.wait_gone(pid)
                self.assertEqual(self.contents(), before)
                for line in self.shown_lines():
                    self.assertLessEqual(len(line.rstrip()), 80, line)

    def test_the_last_answer_writes_the_directory(self):
        self.run_in_shell("(cd budget && %s)" % tmuxterm.binary("pursconf"))
        self.term.wait_for(BACKUP)
        self.assertEqual(self.contents(), {})
        self.term.run("2")
        self.assertEqual(self.wait_exit(), 0)
        self.assertEqual(sorted(self.contents()), ["CLRVALUE", "DRIVEB", "PURSFILE"])
        shown = self.shown_lines()
        for line in shown:
            self.assertLessEqual(len(line.rstrip()), 80, line)
        self.assertIn("  2  On drive B: (the directory DRIVEB here).", shown)


if __name__ == "__main__":
    import unittest
    unittest.main()
