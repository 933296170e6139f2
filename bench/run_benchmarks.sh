#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark cases, the terminal driver (pursprep, then pursly)
# against the bare curses floor, the million-keys long-use check, and pursly's start on
# registers of one to forty years (bench/flat_start.py).
#   bench/run_benchmarks.sh            full run (Release build in build-bench), figures for
#                                      docs/PERFORMANCE.md
#   bench/run_benchmarks.sh --quick    checks that everything runs (tiny times, one driver
#                                      run, 20000 keys); never judges absolute times
#   --build-dir DIR                    use the programs already built in DIR
# Ends with a "N passed, N failed" line.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
quick=0
build=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --quick) quick=1 ;;
        --build-dir) build=$2; shift ;;
        *) echo "usage: $0 [--quick] [--build-dir DIR]"; exit 2 ;;
    esac
    shift
done
if [[ -z $build ]]; then
    build=$here/build-bench
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DBUILD_BENCHMARKS=ON >/dev/null || exit 1
    cmake --build "$build" -j"$(nproc)" --target pursprep pursconf pursly bench_floor write_fixture \
        million_keys purs_benchmarks bank_benchmarks >/dev/null || { echo "bench: 0 passed, 1 failed (build)"; exit 1; }
fi

passed=0
failed=0
step() {  # name command...
    local name=$1
    shift
    echo "== $name"
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "!! $name failed"; fi
}

if [[ -x $build/purs_benchmarks ]]; then
    if [[ $quick -eq 1 ]]; then
        step benchmarks "$build/purs_benchmarks" --benchmark_min_time=0.001
    else
        step benchmarks "$build/purs_benchmarks" --benchmark_min_time=0.5 \
            --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    fi
else
    echo "== benchmarks: purs_benchmarks not built (Google Benchmark missing)"
fi
if [[ -x $build/bank_benchmarks ]]; then
    step bank-statements "$build/bank_benchmarks" --benchmark_min_time=$([[ $quick -eq 1 ]] && echo 0.001 || echo 0.5)
fi
if [[ $quick -eq 1 ]]; then
    step terminal python3 "$here/bench/drive.py" --build-dir "$build" --runs 1 --idle 0.2
    step terminal-pursly python3 "$here/bench/drive.py" --build-dir "$build" --runs 1 --idle 0.2 \
        --program pursly
    step long-use "$build/million_keys" 20000
    # Forty years' register against one year's: fails only far past the bar (a start that read
    # the whole register again would be some hundred times slower).
    step flat-start python3 "$here/bench/flat_start.py" --build-dir "$build" --runs 3 \
        --years 1,40 --quick --fail-over 3
else
    step terminal python3 "$here/bench/drive.py" --build-dir "$build" --runs 21 --idle 10
    step terminal-pursly python3 "$here/bench/drive.py" --build-dir "$build" --runs 21 --idle 10 \
        --program pursly
    step long-use "$build/million_keys" 1000000
    step flat-start python3 "$here/bench/flat_start.py" --build-dir "$build" --runs 11 \
        --fail-over 3
fi
echo "bench: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
