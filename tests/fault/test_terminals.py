"""The terminal and the environment: the real window size counts, the size message has a way
out, input or output that is not a terminal gets a word and a non-zero status, and a terminal
whose character set is not UTF-8 never gets a UTF-8 byte."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import ptyterm  # noqa: E402
import tmuxterm  # noqa: E402


def run_in_pty(argv, cwd, env, keys_after):
    """Runs the program on an 80x25 pseudo-terminal; each (text, keys) pair waits for the text
    in the output, then types the keys. Returns every byte the program wrote."""
    t = ptyterm.Terminal(argv, cwd, env)
    try:
        for text, keys in keys_after:
            t.wait_text(text.encode())
            os.write(t.master, keys)
        t.proc.wait(timeout=10)
        t.settle()  # what is still on its way from the program's last write
    finally:
        t.close()
    return bytes(t.output), t.proc.returncode


class Terminals(tmuxterm.DataDirTest):
    def test_stale_lines_and_columns_do_not_count(self):
        self.pursconf_defaults()
        self.run_in_shell("LINES=20 COLUMNS=60 " + tmuxterm.binary("pursprep"))
        shown = self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.assertNotIn("Please make this window", shown)
        self.term.type("12-20-26")
        self.term.key("Enter")
        self.term.wait_for("MENU")
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)

    def test_escape_leaves_the_size_message(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        self.start()
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.tmux("resize-window", "-t", "main", "-x", "60", "-y", "20")
        self.term.wait_for("Or press Esc to end the program without saving.")
        self.term.key("Escape")
        self.assertEqual(self.wait_exit(), 1)
        self.assert_terminal_restored()
        self.assertEqual(self.read("PURSFILE"), before)

    def test_input_or_output_that_is_not_a_terminal_is_refused_with_a_word(self):
        self.pursconf_defaults()
        done = subprocess.run([tmuxterm.binary("pursprep")], cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr, b"pursprep: standard input is not a terminal.\n")
        self.run_in_shell(tmuxterm.binary("pursprep") + " > screen.out")
        shown = self.term.wait_for("pursprep: standard output is not a terminal.")
        self.assertNotEqual(self.wait_exit(), 0)
        self.assertEqual(self.read("screen.out"), b"")
        self.assertNotIn("Please enter the date", shown)

    def test_a_terminal_that_is_not_utf8_gets_no_byte_above_127(self):
        self.pursconf_defaults()
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        env.update(LANG="C", LC_ALL="C", TERM="xterm")
        output, status = run_in_pty(
            [tmuxterm.binary("pursprep")], self.dir, env,
            [("MM-DD-YY", b"12-20-26\r"), ("MENU", b"222222222\r")])
        self.assertEqual(status, 0)
        self.assertIn(b"End Session", output)
        high = sorted(set(b for b in output if b > 127))
        self.assertEqual(high, [], "bytes above 127 sent to an ASCII terminal")
        # The menu's arrows: xterm's alternate set has none, so curses' look-alikes.
        self.assertIn(b"Use ^ and v arrows", output)

    def test_the_session_ends_on_the_screen_cleared_in_its_last_colours(self):
        # xterm's own entry, and the same without its alternate screen (where the last screen
        # stays in view) and without back-colour erase (where curses has to draw it in
        # blanks): the end clears in bright cyan on black, puts the cursor at the start of the
        # last line in plain colours and gives back the cursor and the keypad, in each.
        self.pursconf_defaults()
        source = subprocess.run(["infocmp", "-x", "xterm-256color"], capture_output=True,
                                text=True, check=True).stdout
        source = re.sub(r"^xterm-256color\|[^,]*,", "purs-noalt|xterm without alternate screen,",
                        source, count=1, flags=re.M)
        source = re.sub(r"\b[sr]mcup=[^,]*,", "", source)
        no_bce = re.sub(r"^purs-noalt\|", "purs-noalt-nobce|", source, flags=re.M)
        no_bce = re.sub(r"\bbce,", "", no_bce)
        database = self.path("terminfo")
        for text in (source, no_bce):
            subprocess.run(["tic", "-x", "-o", database, "-"], input=text, text=True,
                           check=True, capture_output=True)
        cleared = b"\x1b[96m\x1b[40m\x1b[H\x1b[2J\x1b(B\x1b[m\x1b[25;1H\x1b[K\x1b(B\x1b[m"
        given_back = b"\x1b[?12l\x1b[?25h\x1b[?1l\x1b>"
        drawn = b"\x1b[96m\x1b[40m" + b" " * 80
        for term, ending in (("xterm-256color", cleared + given_back + b"\x1b[?1049l\x1b[23;0;0t"),
                             ("purs-noalt", cleared + given_back),
                             ("purs-noalt-nobce", None)):
            with self.subTest(term=term):
                env = dict(os.environ, TERM=term, TERMINFO=database)
                output, status = run_in_pty(
                    [tmuxterm.binary("pursprep")], self.dir, env,
                    [("MM-DD-YY", b"12-20-26\r"), ("MENU", b"222222222\r")])
                self.assertEqual(status, 0)
                end = output[output.rindex(b"End Session"):]
                if ending is not None:
                    self.assertTrue(end.endswith(ending), end)
                else:
                    self.assertIn(drawn, end)
                    self.assertIn(b"\x1b[?12l\x1b[?25h", end[end.rindex(drawn):])
                    self.assertTrue(end.endswith(b"\x1b[?1l\x1b>"), end)


if __name__ == "__main__":
    fault_run.main()
