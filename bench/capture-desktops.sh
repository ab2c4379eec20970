#!/usr/bin/env bash
# bench/capture.sh on X11 (Xvfb with openbox), under sway and under KWin, one
# after the other with the same build, so the figures of the three stand side
# by side.
#
#   bench/capture-desktops.sh [COPIES] [PACE_MS ...]
#
# Defaults: 200 copies at 20 and 5 ms. Other options of bench/capture.sh
# (--loaded, --trace) go before COPIES.
set -euo pipefail

cd "$(dirname "$0")/.."
options=()
while [ $# -gt 0 ] && [[ "$1" == --* ]]; do
  options+=("$1")
  shift
done
[ $# -gt 0 ] || set -- 200 20 5
for desktop in "" --wayland --kde; do
  bench/capture.sh ${desktop:+"$desktop"} ${options[@]+"${options[@]}"} "$@"
done
