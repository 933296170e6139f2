#!/usr/bin/env bash
# Source coverage reached by a corpus of the key fuzzer (and of pursly's key fuzzer and the
# data-file fuzzer):
# builds the fuzz targets with clang's source coverage in build-fuzzcov, replays every input
# once, and prints llvm-cov's report for the program's own folders.
# Usage: fuzz/coverage_report.sh [KEYS_CORPUS_DIR] [DATAFILE_CORPUS_DIR] [PURSLY_CORPUS_DIR]
#        (default: the checked-in seeds)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
keys=$(realpath "${1:-$here/fuzz/corpus/keys}")
data=$(realpath "${2:-$here/fuzz/corpus/datafile}")
pursly=$(realpath "${3:-$here/fuzz/corpus/pursly-keys}")
build=$here/build-fuzzcov
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DBUILD_FUZZERS=ON -DFUZZ_COVERAGE_REPORT=ON \
    -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_keys fuzz_pursly_keys fuzz_datafile >/dev/null
rm -f "$build"/*.profraw
LLVM_PROFILE_FILE="$build/keys-%p.profraw" "$build/fuzz_keys" -runs=0 "$keys" >/dev/null 2>&1
LLVM_PROFILE_FILE="$build/data-%p.profraw" "$build/fuzz_datafile" -runs=0 "$data" >/dev/null 2>&1
LLVM_PROFILE_FILE="$build/pursly-%p.profraw" "$build/fuzz_pursly_keys" -runs=0 "$pursly" >/dev/null 2>&1
llvm-profdata merge -sparse "$build"/*.profraw -o "$build/all.profdata"
sources=()
for folder in console store items income review shell platform pursly pursly/core; do
    while IFS= read -r f; do sources+=("$f"); done < <(ls "$here/$folder"/*.cpp | grep -v -e _test.cpp -e /main.cpp)
done
echo "Coverage of the program's sources by $(ls "$keys" | wc -l) key inputs, $(ls "$pursly" | wc -l) pursly key inputs and $(ls "$data" | wc -l) data-file inputs:"
llvm-cov report "$build/fuzz_keys" -object "$build/fuzz_datafile" -object "$build/fuzz_pursly_keys" \
    -instr-profile="$build/all.profdata" "${sources[@]}" | sed "s|$here/||"
