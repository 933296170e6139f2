#!/usr/bin/env bash
# Builds pursprep if needed, prepares a data directory (running pursconf with its defaults
# the first time) and starts pursprep in it. Usage: ./run.sh [data-directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=${1:-$HOME/pursprep-data}

"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target pursprep pursconf pursly >/dev/null

mkdir -p "$data"
cd "$data"
[[ -f PURSFILE && -f CLRVALUE ]] || "$here/build/pursconf" --defaults
exec "$here/build/pursprep"
