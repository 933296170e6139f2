#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what the checked-in .clang-format makes
# of it, naming the places; with --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format) || {
    echo "check-format: clang-format is not installed (scripts/install-deps.sh)" >&2
    exit 1
}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.c' -o -name '*.cpp' \
                              -o -name '*.h' \) -print | sort)
fi
if [[ "${1:-}" == "--fix" ]]; then
    exec "$format" -i "${files[@]}"
fi
exec "$format" --dry-run --Werror "${files[@]}"
