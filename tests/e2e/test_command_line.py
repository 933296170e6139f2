"""The command line of the three programs, and the line pursprep leaves when it stops at
start-up on a missing file."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

PROGRAMS = ("pursprep", "pursconf", "pursly")


class CommandLine(tmuxterm.DataDirTest):
    def joined_lines(self):
        """The terminal's lines with the history, rows wrapped by the terminal joined."""
        return self.term.tmux("capture-pane", "-p", "-J", "-S", "-", "-t", "main").split("\n")

    def test_help_version_and_bad_arguments_answer_without_drawing_or_writing(self):
        cases = [  # argument, status, the line the answer starts with
            ("--help", 0, "Usage: {p} "),
            ("-h", 0, "Usage: {p} "),
            ("--version", 0, "{p} 1.6"),
            ("--colour", 2, '{p}: unknown option "--colour" (try {p} --help)'),
            ("here", 2, '{p}: takes no arguments, not "here" (try {p} --help)'),
            ("a-long-name-given-by-mistake", 2,
             '{p}: takes no arguments, not "a-long-name-g..." (try {p} --help)'),
        ]
        # pursconf takes options, and names them after its refusal.
        takes = {"pursconf": 'pursconf: takes options only, not "{a}" (try pursconf --help)'}
        for program in PROGRAMS:
            for argument, status, first in cases:
                with self.subTest(program=program, argument=argument):
                    self.term.run("clear")
                    self.term.wait_gone("EXIT=")
                    command = "%s %s" % (tmuxterm.binary(program), argument)
                    self.run_in_shell(command)
                    self.assertEqual(self.wait_exit(), status)
                    # The answer follows the typed command directly: nothing was cleared or
                    # drawn, and the terminal settings are as they were.
                    lines = self.joined_lines()
                    typed = max(i for i, line in enumerate(lines) if command in line)
                    if program in takes and first.startswith("{p}: takes"):
                        first = takes[program].format(a=first.split('"')[1])
                    self.assertTrue(lines[typed + 1].startswith(first.format(p=program)),
                                    lines[typed + 1])
                    # Every line of the answer fits the terminal, the help included.
                    answer = lines[typed + 1:lines.index("", typed + 1) if status else None]
                    for line in answer:
                        if "EXIT=" not in line:
                            self.assertLessEqual(len(line.rstrip()), 80, line)
                    self.assert_terminal_restored()
                    names = sorted(n for n in os.listdir(self.dir) if not n.startswith(".stty"))
                    self.assertEqual(names, [])

    def test_missing_file_at_start_up_is_named_after_the_terminal_is_given_back(self):
        # The missing file, and whether the directory was prepared by pursconf at all: in an
        # empty one the refusal leaves nothing behind, not even the lock file.
        for name, prepared in (("CLRVALUE", True), ("PURSFILE", True), ("CLRVALUE", False)):
            with self.subTest(missing=name, prepared=prepared):
                if prepared:
                    self.pursconf_defaults()
                    os.remove(self.path(name))
                self.term.run("clear")
                self.start()
                self.term.wait_for("Hit any key to return to system")
                self.assertEqual(self.term.row(24).rstrip(), "File not found")
                self.term.type("x")
                self.assertEqual(self.wait_exit(), 1)
                self.assert_terminal_restored()
                lines = self.joined_lines()
                at = lines.index("pursprep: %s was not found in %s"
                                 % (name, os.path.realpath(self.dir)))
                self.assertEqual(lines[at + 1], "pursprep: pursconf prepares a directory for "
                                 "pursprep; run it there first")
                if not prepared:
                    self.assertEqual([n for n in os.listdir(self.dir)
                                      if not n.startswith(".stty")], [])
                for other in os.listdir(self.dir):
                    os.remove(self.path(other))


if __name__ == "__main__":
    import unittest
    unittest.main()
