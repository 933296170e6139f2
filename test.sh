#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# unit and screen tests, end-to-end tests in tmux, the fuzzers for a bounded time and the
# benchmarks in their short mode, then the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
jobs=$(nproc)
# The python tests and tools import each other; no bytecode caches are left in the tree.
export PYTHONDONTWRITEBYTECODE=1

scripts/install-deps.sh --tests

# Files outside git's view and outside the build folders, before and after the tests.
untracked_files() {
    git -C "$here" status --porcelain --untracked-files=all --ignored 2>/dev/null |
        grep -E '^(!!|\?\?) ' | grep -v -E '^.. build[^/]*/' | sort || true
}
untracked_before=$(untracked_files)

cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-ci -j"$jobs"
ctest --test-dir build-ci --output-on-failure -j"$jobs" --timeout 900

# The fuzzers (clang, libFuzzer, ASan + UBSan) for about a minute from the checked-in seeds.
fuzz/run_fuzzers.sh 60

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON \
      -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -LE 'fuzz|bench'

# The tests leave nothing in the source tree: their files go to the build folders and /tmp.
left=$(comm -13 <(echo "$untracked_before") <(untracked_files))
if [[ -n $left ]]; then
    echo "The tests left files in the source tree:" >&2
    echo "$left" >&2
    exit 1
fi
