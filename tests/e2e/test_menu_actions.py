"""Zero all values with both answers, handing over to pursly, and a missing pursly."""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

ZERO, LOAD = 7, 6  # menu entries counted from the top


class MenuActions(tmuxterm.DataDirTest):
    def test_zero_all_values_n_keeps_everything_and_y_clears_and_saves(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        self.start()
        self.enter_date()
        self.choose(ZERO)
        self.term.wait_for("This action will cause all values to equal `0'. Proceed? (Y/N)")
        self.term.type("N")
        self.term.wait_for("MENU")
        self.assertEqual(self.read("PURSFILE"), before)

        self.choose(ZERO)
        self.term.wait_for("Proceed? (Y/N)")
        self.term.type("Y")
        self.term.wait_for("MENU")
        after = self.read("PURSFILE").decode("latin-1").split("\r\n")
        self.assertEqual(self.read("PURSFILE"), self.read("PURSFILE.BAK"))
        self.assertTrue(after[1233].startswith("4,38,0,"), after[1233])
        self.assertEqual(after[1234], "0,0,0")
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)

        # Until the set-up program runs again, the next start ends with the set-up message.
        self.term.run("clear")  # the first run's exit line off the screen
        self.term.wait_gone("EXIT=")
        self.start()
        self.term.wait_for("Sorry...you must run PURSCONF before running PURSPREP.")
        self.term.type("x")
        self.assertEqual(self.wait_exit(), 4)  # a refusal to work
        self.assert_terminal_restored()

    def test_load_pursly_hands_over_without_saving(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        self.start()
        self.enter_date()
        self.choose(LOAD)
        # pursly asks for the date, and this data file holds no budget yet.
        self.term.wait_for("Please enter the date (MM-DD-YY)")
        self.term.key("Enter")
        self.term.wait_for("Load PURSPREP now? (Y/N)")
        self.term.type("N")
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()
        self.assertEqual(self.read("PURSFILE"), before)

    def test_missing_sibling_stops_with_file_not_found(self):
        self.pursconf_defaults()
        alone = os.path.join(self.dir, "alone")
        os.mkdir(alone)
        shutil.copy(tmuxterm.binary("pursprep"), alone)
        self.run_in_shell("alone/pursprep")
        self.enter_date()
        self.choose(LOAD)
        self.term.wait_for("File not found")
        self.term.wait_for("Hit any key to return to system")
        self.term.type("x")
        self.assertNotEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()


if __name__ == "__main__":
    tmuxterm.main()
