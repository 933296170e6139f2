#!/usr/bin/env bash
# Builds the fuzzers with clang (ASan + UBSan + libFuzzer) in build-fuzz and runs each for a
# bounded time, starting from the checked-in seeds. Usage: fuzz/run_fuzzers.sh [SECONDS]
# SECONDS (default 60) is the total: half for the key fuzzer of pursprep, a quarter for the
# key fuzzer of pursly (from its own seeds, fuzz/corpus/pursly-keys), an eighth each for the
# data-file fuzzer and the bank statement readers (fuzz/corpus/bank). Both key fuzzers
# follow the hand-over from one program to the other.
# Inputs that break an invariant are kept in build-fuzz/artifacts/ and make the script fail.
# Ends with a "N passed, N failed" line.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-60}
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
jobs=$(nproc)

if ! command -v clang++ >/dev/null; then
    echo "clang++ is missing (apt-get install clang)"
    echo "fuzz: 0 passed, 1 failed"
    exit 1
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF \
    -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j"$jobs" --target fuzz_keys fuzz_pursly_keys fuzz_datafile fuzz_bank >/dev/null || {
    echo "fuzz: 0 passed, 1 failed (build)"
    exit 1
}

keys_time=$((total / 2))
pursly_time=$((total / 4))
data_time=$(((total - keys_time - pursly_time) / 2))
bank_time=$((total - keys_time - pursly_time - data_time))
mkdir -p "$build/artifacts" "$build/corpus-keys" "$build/corpus-pursly" "$build/corpus-datafile" "$build/corpus-bank"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

passed=0
failed=0
run() {  # name seconds extra-args...
    local name=$1 seconds=$2
    shift 2
    local log="$build/$name.log"
    echo "== $name for ${seconds}s"
    (cd "$build" && "./$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$@") >"$log" 2>&1
    local rc=$?
    grep -E "^#[0-9]+ +(DONE|INITED)|stat::number_of_executed_units|^Done" "$log" | tail -3
    if [[ $rc -eq 0 ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "!! $name failed (exit $rc); log: $log"
        grep -E "invariant broken|data file fault|ERROR: |runtime error|SUMMARY|Test unit written" "$log" | head -8
    fi
}

run fuzz_keys "$keys_time" -max_len=4096 -dict="$here/fuzz/keys.dict" \
    "$build/corpus-keys" "$here/fuzz/corpus/keys"
run fuzz_pursly_keys "$pursly_time" -max_len=4096 -dict="$here/fuzz/keys.dict" \
    "$build/corpus-pursly" "$here/fuzz/corpus/pursly-keys"
run fuzz_datafile "$data_time" -max_len=65536 "$build/corpus-datafile" "$here/fuzz/corpus/datafile"
run fuzz_bank "$bank_time" -max_len=65536 "$build/corpus-bank" "$here/fuzz/corpus/bank"

echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
