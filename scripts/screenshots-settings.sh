#!/usr/bin/env bash
# Pictures of the settings window's six panes for docs/ (settings-<pane>.png),
# shown on a private X server over a settings file and a history of their own.
#   scripts/screenshots-settings.sh [output folder, default docs]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build-docs}
output=${1:-docs}
mkdir -p "$output"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASTIVA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target settings_screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" \
  env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$build/tests/helpers/settings_screenshots" "$output"
ls "$output"/settings-*.png
