"""The start every fault script shares: the build folder it takes the programs from (ctest
passes its own with --build-dir; by hand the tests' build of the checkout is found, as the
end-to-end tests find it), the tmux driver, and one skip line when tmux is missing.

A script that reports its own "N passed, N failed" line starts with start() (tmux) or
command_line() (a pseudo-terminal, ptyterm); a unittest script ends with main()."""
import argparse
import shutil
import sys
import unittest

import tmuxterm


def command_line(parser):
    """Adds --build-dir to parser and reads the command line. Returns (args, build folder)."""
    parser.add_argument("--build-dir", default=tmuxterm.BIN,
                        help="the build the programs are taken from (default: %(default)s)")
    args = parser.parse_args()
    tmuxterm.use_build(args.build_dir)
    return args, tmuxterm.BIN


def start(parser, title, skipped):
    """Adds --build-dir to parser and reads the command line. Returns (args, build folder,
    the tmuxterm module); the module is None, after the skip line for `skipped` checks has
    been printed under title, when there is no tmux to run them in."""
    args, build = command_line(parser)
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        print("%s: 0 passed, 0 failed, %d skipped" % (title, skipped))
        return args, build, None
    return args, build, tmuxterm


def main():
    """Runs the unittest cases of the calling script, on the build given with --build-dir;
    the other arguments are unittest's own."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--build-dir", default=tmuxterm.BIN)
    args, rest = parser.parse_known_args()
    tmuxterm.use_build(args.build_dir)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
