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

# Xvfb picks a free display and tells it on the descriptor we give it.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 50); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
export DISPLAY=":$(tr -d '\n' <"$display_file")"

for pace in "${paces[@]}"; do
  "$build/bench/clipboard_burst_bench" "$build/tests/helpers/clipboard_burst" "$copies" "$pace"
done
