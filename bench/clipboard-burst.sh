#!/usr/bin/env bash
# A burst of distinct copies from another program, at a given pace, on a
# private Xvfb, straight into the X11 clipboard backend (no history, no
# store): how many arrive as snapshots, in order, the median time from copy
# to the owner's first request and to the snapshot.
#
#   bench/clipboard-burst.sh [--loaded] [--until-next] [COPIES] [PACE_MS ...]
#   (default: 100 copies at 500 100 20 5 ms; the options as in capture.sh)
#
# Builds what it needs in build-bench (release, no sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
loaded=false
burst_options=()
while [ $# -gt 0 ]; do
  case "$1" in
  --loaded) loaded=true ;;
  --until-next) burst_options+=(--until-next) ;;
  *) break ;;
  esac
  shift
done
copies=${1:-100}
shift || true
paces=("$@")
[ ${#paces[@]} -gt 0 ] || paces=(500 100 20 5)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target clipboard_burst clipboard_burst_bench >/dev/null

. bench/private-display.sh
. bench/machine-load.sh
start_private_display
trap 'stop_machine_load; kill "$xvfb" 2>/dev/null' EXIT

echo "X11 backend, $(nproc) cores, $($loaded && echo loaded || echo quiet)${burst_options[*]:+, ${burst_options[*]}}"
for pace in "${paces[@]}"; do
  ! $loaded || start_machine_load
  "$build/bench/clipboard_burst_bench" "$build/tests/helpers/clipboard_burst" "$copies" "$pace" "${burst_options[@]}"
  stop_machine_load
done
