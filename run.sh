#!/usr/bin/env bash
# Builds pursprep if needed, prepares a data directory (running pursconf with its defaults
# the first time) and starts pursprep in it. Usage: ./run.sh [data-directory]
# One line a step; the tools' own output only when a step fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=${1:-$HOME/pursprep-data}

say() { printf 'run.sh: %s\n' "$*"; }

say "checking the Debian packages the build needs"
"$here/scripts/install-deps.sh"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# step TEXT COMMAND...: says TEXT, runs the command quietly, shows its output if it fails.
step() {
    say "$1"
    shift
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        say "that step failed (its output is above)" >&2
        exit 1
    fi
    # A warning of the build (printing left out, say) is worth seeing even when it worked.
    grep -A3 '^CMake Warning' "$log" >&2 || true
}
step "configuring the build in $here/build" \
    cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DBUILD_BENCHMARKS=OFF
step "building pursprep, pursconf and pursly (up to a minute the first time)" \
    cmake --build "$here/build" -j"$(nproc)" --target pursprep pursconf pursly

mkdir -p "$data"
cd "$data"
data=$(pwd)
again=./run.sh
[[ $# -gt 0 ]] && again="./run.sh $(printf '%q' "$data")"
if [[ -f PURSFILE && -f CLRVALUE ]]; then
    say "using the data directory $data"
else
    step "preparing $data with pursconf --defaults" \
        "$here/build/pursconf" --defaults
fi

# The full screen hides these lines while the program runs; the pause lets them be read
# first, and the lines after the program name the directory again where they stay. Each is
# kept short, so that a usual home directory's path does not break it at 80 columns.
if [[ -t 0 ]]; then
    read -r -p "run.sh: press Enter to start pursprep (Ctrl-C stops here) "
fi
status=0
"$here/build/pursprep" || status=$?
say "your budget is in $data"
say "$again starts pursprep there again"
exit "$status"
