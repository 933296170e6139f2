#!/usr/bin/env bash
# Installs from Debian's archive whatever is missing of what the project needs:
#   scripts/install-deps.sh           building and running the programs (./run.sh) and
#                                     making their Debian package (cpack -G DEB)
#   scripts/install-deps.sh --tests   that, and everything the tests need (./test.sh)
# apt's own output goes to a log that is shown only when something fails.
set -euo pipefail

# Building and running: a compiler, CMake, curses, the CUPS headers for printing (the CUPS
# client library itself is loaded when a page is printed), the OFX and CSV readers of the
# bank's statements, xxHash's header (the register's mark, hashed with the library inline, so
# nothing more is loaded at run time); and file, with which cpack finds the programs whose
# libraries make the package's Depends.
packages=(build-essential cmake pkg-config libncurses-dev libcups2-dev libofx-dev libcsv-dev libxxhash-dev file)

# The tests only.
test_packages=(
    libgtest-dev libgmock-dev        # unit and screen tests
    tmux python3                     # end-to-end tests in a real terminal
    clang libclang-rt-14-dev         # the fuzzers (libFuzzer with the sanitizers)
    clang-format                     # the format check
    libbenchmark-dev                 # the benchmarks
    cups-daemon cups-client cups-bsd # the printing tests, against a local print server
    lintian man-db                   # the Debian package and the manual pages
    hledger ledger                   # pursly's register, read by the real accounting tools
    strace                           # the register conversion's kill test, at each write
)

case "${1:-}" in
    "") ;;
    --tests) packages+=("${test_packages[@]}") ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
# The list broken between names, not inside one, in an 80-column terminal.
echo "Installing from Debian: ${missing[*]}" | fold -s -w 80
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { $sudo apt-get update -q &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
           "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "$0: apt-get failed (its output is above)" >&2
    exit 1
fi
