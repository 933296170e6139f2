"""Files that cannot be the programs' own are refused at the start by name, never hang or
exhaust memory; a data file that is a symbolic link is saved through, the link kept."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import tmuxterm  # noqa: E402

ZERO = 7


def fifo(path):
    os.mkfifo(path)


def dev_zero(path):
    os.symlink("/dev/zero", path)


def huge(path):
    with open(path, "wb") as f:
        f.truncate(64 << 20)  # sparse: takes no room on the disk


class OddFiles(tmuxterm.DataDirTest):
    def test_special_and_oversized_files_are_refused_at_the_start_by_name(self):
        self.pursconf_defaults()
        for name in ("PURSFILE", "CLRVALUE"):
            os.rename(self.path(name), self.path(name + ".good"))
        for name, make, message in [("PURSFILE", fifo, "PURSFILE is not a regular file"),
                                    ("PURSFILE", dev_zero, "PURSFILE is not a regular file"),
                                    ("PURSFILE", huge, "PURSFILE is too large"),
                                    ("CLRVALUE", fifo, "CLRVALUE is not a regular file")]:
            with self.subTest(name=name, make=make.__name__):
                for good in ("PURSFILE", "CLRVALUE"):
                    if os.path.lexists(self.path(good)):
                        os.remove(self.path(good))
                    if good != name:
                        os.link(self.path(good + ".good"), self.path(good))
                make(self.path(name))
                self.term.run("clear")
                self.start()
                self.term.wait_for(message, timeout=5)
                self.term.wait_for("Hit any key to return to system")
                self.term.type("x")
                self.assertEqual(self.wait_exit(), 1)
                self.assert_terminal_restored()

    def test_a_colour_out_of_range_stops_at_the_start_before_any_work(self):
        self.pursconf_defaults()
        with open(self.path("CLRVALUE"), "wb") as f:
            f.write(b"14,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,0,1,1,1,9\r\n")  # pair 10's 9
        self.start()
        shown = self.term.wait_for("Illegal function call")
        self.assertNotIn("Please enter the date", shown)
        self.term.wait_for("Hit any key to return to system")
        self.term.type("x")
        self.assertEqual(self.wait_exit(), 1)
        self.assert_terminal_restored()

    def test_a_save_through_a_symbolic_link_writes_its_target_and_keeps_the_link(self):
        self.pursconf_defaults()
        os.mkdir(self.path("stick"))
        os.rename(self.path("PURSFILE"), self.path("stick/DATA"))
        before = self.read("stick/DATA")
        os.symlink("stick/DATA", self.path("PURSFILE"))
        self.start()
        self.enter_date()
        self.choose(ZERO)
        self.term.wait_for("Proceed? (Y/N)")
        self.term.type("Y")
        self.term.wait_for("MENU")
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assertTrue(os.path.islink(self.path("PURSFILE")))
        self.assertNotEqual(self.read("stick/DATA"), before)
        self.assertEqual(self.read("stick/DATA"), self.read("PURSFILE.BAK"))
        self.assertEqual(os.listdir(self.path("stick")), ["DATA"])


if __name__ == "__main__":
    fault_run.main()
