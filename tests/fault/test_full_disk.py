"""A save that finds the disk full keeps the typed work: the user frees space, presses R and
the action goes on as if the first save had worked. Needs root for the small tmpfs."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import fault_run  # noqa: E402
import tmuxterm  # noqa: E402

ZERO = 7


class FullDisk(tmuxterm.DataDirTest):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to mount a small tmpfs")
        super().setUp()
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128k", "tmpfs", self.dir],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a tmpfs here: " + mounted.stderr.decode().strip())
        self.term.run("cd " + self.dir)  # onto the new file system

    def tearDown(self):
        self.term.close()
        for _ in range(50):
            if subprocess.run(["umount", self.dir], capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        else:
            subprocess.run(["umount", "-l", self.dir], check=False)
        super().tearDown()

    def fill(self):
        fd = os.open(self.path("fill"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(fd)

    def test_r_saves_again_after_space_is_freed_and_the_session_goes_on(self):
        self.pursconf_defaults()
        before = self.read("PURSFILE")
        self.start()
        self.enter_date()
        self.fill()
        self.choose(ZERO)
        self.term.wait_for("Proceed? (Y/N)")
        self.term.type("Y")
        shown = self.term.wait_for("Disk full")
        self.assertIn("Press R to save again once space is freed or the disk is ready.", shown)
        self.assertIn("Hit any key to return to system", shown)
        self.assertEqual(self.read("PURSFILE"), before)  # the last good file, whole
        os.remove(self.path("fill"))
        self.term.type("R")
        self.term.wait_for("MENU")
        saved = self.read("PURSFILE")
        self.assertNotEqual(saved, before)
        self.assertEqual(saved, self.read("PURSFILE.BAK"))
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         [".stty-after", ".stty-before", "CLRVALUE", "PURSFILE", "PURSFILE.BAK",
                          "PURSFILE.LCK"])


if __name__ == "__main__":
    fault_run.main()
