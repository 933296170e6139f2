"""The start that the fault scripts driving the real programs in tmux share: the build folder
they take the programs from, and the terminal module, or one skip line when tmux is missing."""
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))


def start(parser, title, skipped):
    """Adds --build-dir to parser and reads the command line. Returns (args, build folder,
    the tmuxterm module); the module is None, after the skip line for `skipped` checks has
    been printed under title, when there is no tmux to run them in."""
    parser.add_argument("--build-dir", default=os.path.join(here, "..", "..", "build-bench"))
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    os.environ["PURS_BIN"] = build
    sys.path.insert(0, os.path.join(here, "..", "e2e"))
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        print("%s: 0 passed, 0 failed, %d skipped" % (title, skipped))
        return args, build, None
    import tmuxterm  # noqa: E402

    return args, build, tmuxterm
