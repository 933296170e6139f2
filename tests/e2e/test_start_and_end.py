"""Start in a fresh data directory, give the date, move in the menu, end the session."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402


class StartAndEnd(tmuxterm.DataDirTest):
    def test_date_menu_and_end_session_leave_file_and_terminal_as_they_were(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        self.start()
        shown = self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.type("1-1-92")
        self.term.key("Enter")
        self.term.wait_for("Your entry was 1-1-92. Please enter in format MM-DD-YY")
        self.term.type("x")
        self.assertEqual(self.cursor_flag_when("1"), "1")  # shown where the date is typed
        self.enter_date("12-20-26")
        shown = self.term.screen()
        self.assertIn("* Create Budget", shown)
        self.assertEqual(self.cursor_flag_when("0"), "0")  # hidden at the menu, while it runs
        self.assertIn("↑", shown)
        self.assertIn("↓", shown)
        self.choose(9)  # End Session
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()
        self.assertEqual(self.read("PURSFILE"), before)
        self.assertEqual(len(before.split(b"\r\n")), 1236)

    def cursor_flag(self):
        return self.term.tmux("display-message", "-p", "-t", "main", "#{cursor_flag}").strip()

    def cursor_flag_when(self, expected, timeout=5.0):
        """The cursor flag once it is expected, or as it stands when the time is up: the key
        just typed may not have been read yet."""
        deadline = time.monotonic() + timeout
        flag = self.cursor_flag()
        while flag != expected and time.monotonic() < deadline:
            time.sleep(0.02)
            flag = self.cursor_flag()
        return flag

    def test_missing_colour_scheme_stops_with_file_not_found(self):
        self.pursconf_defaults()
        os.remove(self.path("CLRVALUE"))
        self.start()
        self.term.wait_for("File not found")
        self.term.wait_for("Hit any key to return to system")
        self.term.type("x")
        self.assertNotEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

    def test_cut_short_data_file_stops_with_input_past_end_of_file(self):
        self.pursconf_defaults()
        lines = self.read("PURSFILE").split(b"\r\n")
        with open(self.path("PURSFILE"), "wb") as f:
            f.write(b"\r\n".join(lines[:600]) + b"\r\n")
        self.start()
        self.term.wait_for("Input past end of file")
        self.term.type("x")
        self.assertNotEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()

    def test_setup_not_done_shows_the_message_and_ends(self):
        self.pursconf_defaults()
        data = self.read("PURSFILE")
        last = data.rstrip(b"\r\n").split(b"\r\n")[-1]
        fields = last.split(b",")
        fields[0] = b"0"
        data = data[: data.rindex(last)] + b",".join(fields) + b"\r\n"
        with open(self.path("PURSFILE"), "wb") as f:
            f.write(data)
        self.start()
        self.term.wait_for("Sorry...you must run PURSCONF before running PURSPREP.Press any key")
        self.term.type("x")
        self.assertEqual(self.wait_exit(), 4)  # a refusal to work
        self.assert_terminal_restored()


if __name__ == "__main__":
    tmuxterm.main()
