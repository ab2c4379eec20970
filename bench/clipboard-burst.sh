#!/usr/bin/env bash
# A burst of distinct copies from another program, at a given pace, on a
# private Xvfb: how many arrive as snapshots, in order, and the median time
# from copy to snapshot.
#
#   bench/clipboard-burst.sh [COPIES] [PACE_MS ...]    (default: 100 copies at 500 100 20 5 ms)
#
# Builds what it needs in build-bench (release, no sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
copies=${1:-100}
shift || true
paces=("$@")
[ ${#paces[@]} -gt 0 ] || paces=(500 100 20 5)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target clipboard_burst clipboard_burst_bench >/dev/null

. bench/private-display.sh
start_private_display
trap 'kill "$xvfb" 2>/dev/null' EXIT

for pace in "${paces[@]}"; do
  "$build/bench/clipboard_burst_bench" "$build/tests/helpers/clipboard_burst" "$copies" "$pace"
done
