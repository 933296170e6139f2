"""The manual pages render cleanly, and the Debian package of this build holds what it must,
passes lintian, and works where it is unpacked: pursprep there hands over to the pursly
beside it."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = ("pursprep.1", "pursconf.1", "pursly.1", "PURSFILE.5")
PROGRAMS = ("pursprep", "pursconf", "pursly")
LOAD = 6  # the Load PURSLY Program entry, counted from the top of the menu
SOURCE = os.path.join(HERE, "..", "..")
DOC = "./usr/share/doc/pursprep/"


def cache_value(name):
    """A setting of this build, from its CMake cache."""
    with open(os.path.join(tmuxterm.BIN, "CMakeCache.txt")) as f:
        found = re.search(r"^%s:\w+=(.*)$" % name, f.read(), re.M)
    return found.group(1) if found else ""


def hardened_build():
    """The build has Debian's hardening: optimised, no sanitizers, not turned off."""
    return (cache_value("SANITIZE").upper() not in ("ON", "TRUE", "1")
            and cache_value("HARDENING").upper() not in ("OFF", "FALSE", "0")
            and cache_value("CMAKE_BUILD_TYPE") in ("Release", "RelWithDebInfo", "MinSizeRel"))


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def render(page):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", MANWIDTH="80", MANPAGER="cat")
    return run("man", "--warnings", "-E", "UTF-8", "-l", page, env=env)


class ManualPages(unittest.TestCase):
    def test_each_page_renders_without_warnings(self):
        for page in PAGES:
            with self.subTest(page=page):
                shown = render(os.path.join(HERE, "..", "..", "man", page))
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertEqual(shown.stderr, "")
                self.assertIn("NAME", shown.stdout)
                self.assertIn("SEE ALSO", shown.stdout)


class Package(tmuxterm.DataDirTest):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="purs-deb-")
        config = os.path.join(tmuxterm.BIN, "CPackConfig.cmake")
        made = run("cpack", "-G", "DEB", "--config", config, "-B", cls.work)
        if made.returncode != 0:
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        cls.deb = [os.path.join(cls.work, n) for n in os.listdir(cls.work) if n.endswith(".deb")][0]
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_contents_and_control_fields(self):
        listing = run("dpkg-deb", "-c", self.deb).stdout
        paths = {line.split()[-1] for line in listing.splitlines()}
        wanted = ["./usr/bin/" + p for p in PROGRAMS]
        wanted += ["./usr/share/man/man%s/%s.gz" % (p[-1], p) for p in PAGES]
        wanted += [DOC + d for d in ("README.md", "ENVELOPES.md", "copyright", "changelog.gz")]
        wanted += ["./usr/share/lintian/overrides/pursprep"]
        for path in wanted:
            self.assertIn(path, paths)
        # The developers' notes stay in the source.
        for note in ("PERFORMANCE.md", "RELIABILITY.md", "ARCHITECTURE.md"):
            self.assertNotIn(DOC + note, paths)
        # The README an installed user reads speaks of the installed programs, and every
        # document it names is there.
        with open(os.path.join(self.root, DOC[2:], "README.md")) as f:
            readme = f.read()
        self.assertNotIn("./run.sh", readme)
        for named in re.findall(r"`([\w/.-]+\.md)`", readme):
            self.assertIn(DOC + os.path.basename(named), paths, named)
        fields = {f: run("dpkg-deb", "-f", self.deb, f).stdout.strip()
                  for f in ("Package", "Depends", "Recommends", "Section")}
        self.assertEqual(fields["Package"], "pursprep")
        self.assertIn("libncursesw6", fields["Depends"])
        # The bank statement's readers: libcsv linked, libofx loaded when an OFX file is read.
        self.assertIn("libcsv3", fields["Depends"])
        self.assertIn("libofx7", fields["Depends"])
        self.assertEqual(fields["Recommends"], "libcups2")
        for program in PROGRAMS:
            path = os.path.join(self.root, "usr/bin", program)
            sections = run("readelf", "-S", "-W", path).stdout
            self.assertNotIn(".symtab", sections, program + " is not stripped")
            self.assertNotIn(".debug_info", sections, program + " is not stripped")
            self.assertNotIn(".comment", sections, program)
            if hardened_build():
                self.assertIn("GNU_RELRO", run("readelf", "-l", "-W", path).stdout, program)
                self.assertRegex(run("readelf", "-d", "-W", path).stdout, r"FLAGS.*\bBIND_NOW",
                                 program)
                self.assertIn("__stack_chk_fail", run("nm", "-D", path).stdout, program)
        for page in PAGES:
            shown = render(os.path.join(self.root, "usr/share/man/man%s/%s.gz" % (page[-1], page)))
            self.assertEqual(shown.stderr, "", page)

    def test_readme_installs_the_package_of_this_version(self):
        with open(os.path.join(SOURCE, "README.md")) as f:
            readme = f.read()
        installing = readme[readme.index("## Installing"):]
        named = set(re.findall(r"pursprep_[^\s/]+\.deb", installing))
        self.assertEqual(named, {os.path.basename(self.deb)})

    def test_lintian_pedantic_reports_nothing_unexplained(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed (scripts/install-deps.sh --tests installs it)")
        if not hardened_build():
            self.skipTest("a build without the hardening flags (sanitizers, Debug or "
                          "HARDENING=OFF) is no package to judge")
        # Every tag lintian would give is overridden with its reason, and no override is
        # left over (the overrides are written for the programs as built).
        checked = run("lintian", "--pedantic", "-I", "-E", "--show-overrides", self.deb)
        tags = [line for line in checked.stdout.splitlines() if not line.startswith("N:")]
        self.assertEqual([t for t in tags if not t.startswith("O:")], [])
        with open(os.path.join(self.root, "usr/share/lintian/overrides/pursprep")) as f:
            overrides = f.read().splitlines()
        for override in overrides:
            if not override.startswith("#"):
                self.assertTrue(overrides.index(override) > 0
                                and overrides[overrides.index(override) - 1].startswith("# "),
                                override + " has no reason")

    def test_lintian_reports_no_errors(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed (scripts/install-deps.sh --tests installs it)")
        checked = run("lintian", "--fail-on", "error", self.deb)
        errors = [line for line in checked.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_unpacked_pursprep_hands_over_to_the_pursly_beside_it(self):
        bin_dir = os.path.join(self.root, "usr/bin")
        subprocess.run([os.path.join(bin_dir, "pursconf"), "--defaults"], cwd=self.dir,
                       check=True, stdin=subprocess.DEVNULL, capture_output=True)
        self.run_in_shell(os.path.join(bin_dir, "pursprep"))
        self.enter_date()
        self.choose(LOAD)
        shell = int(self.term.tmux("display-message", "-p", "-t", "main", "#{pane_pid}"))
        wanted = os.path.realpath(os.path.join(bin_dir, "pursly"))
        deadline = time.monotonic() + 10
        while wanted not in self.children_of(shell):
            if time.monotonic() > deadline:
                self.fail("pursly from the package did not start; running: %r; screen:\n%s"
                          % (self.children_of(shell), self.term.screen()))
            time.sleep(0.05)

    @staticmethod
    def children_of(pid):
        """The executables of the processes whose parent is pid."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                if parent == pid:
                    found.append(os.path.realpath("/proc/%s/exe" % entry))
            except OSError:
                continue
        return found


if __name__ == "__main__":
    unittest.main()
