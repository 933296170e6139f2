#!/usr/bin/env bash
# Replays one key-fuzzer input and prints, for every key the program read, the key and the
# non-blank rows 22-25 of the screen it was read at (rows 1-25 with -a); -p replays it in
# pursly's key fuzzer.
# Usage: fuzz/trace_seed.sh [-a] [-p] FILE   (needs build-fuzz, see run_fuzzers.sh)
here=$(cd "$(dirname "$0")/.." && pwd)
first=21
target=fuzz_keys
[[ ${1:-} == -a ]] && { first=0; shift; }
[[ ${1:-} == -p ]] && { target=fuzz_pursly_keys; shift; }
input=$(realpath "$1")
dir=$(mktemp -d)
cd "$dir" && PURS_FUZZ_TRACE=1 "$here/build-fuzz/$target" "$input" 2>&1 |
    awk -v first="$first" '/^---- key/{print; n=0; next} /^(INFO|Running|Executed|\*\*\*)/{next}
         {n++; if (n>first && $0 !~ /^ *$/) print "    " $0}' | cut -c1-100
rm -rf "$dir"
