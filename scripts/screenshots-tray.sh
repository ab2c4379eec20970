#!/usr/bin/env bash
# The README's tray pictures, made on a private X server:
#   docs/tray-icons.png  the four icon images: dark strokes on a light panel and
#                        light ones on a dark panel, each normal then disabled
#   docs/tray-menu.png   Pastiva's icon in a real XEmbed tray (trayer) with
#                        its menu open
#
#   scripts/screenshots-tray.sh
#
# Builds what it needs in build-screenshots (release, no sanitizers), or in
# the build directory named by $BUILD.
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD:-build-screenshots}
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON -DPASTIVA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target pastiva screen_grab tray_icon_sheet >/dev/null
helpers="$build/tests/helpers"
pastiva="$build/src/app/pastiva"

home=$(mktemp -d)
. bench/private-display.sh
start_private_display
eval "$(dbus-launch --sh-syntax)"
pids=()
trap 'kill "${pids[@]}" "$xvfb" "$DBUS_SESSION_BUS_PID" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export QT_LOGGING_RULES="com.norvell.Pastiva.info=false"

"$helpers/tray_icon_sheet" docs/tray-icons.png

# The display is 640x480; the tray sits at its bottom-right corner.
trayer --edge bottom --align right --widthtype request --height 24 &
pids+=($!)
"$pastiva" 2>/dev/null &
pids+=($!)
wait_until 60 "${pids[-1]}" "Pastiva did not answer \`list\`" answers_list
icon=""
for _ in $(seq 100); do
  icon=$(xwininfo -root -tree | grep '("pastiva" "Pastiva")' | grep -o '+[0-9]*+[0-9]*$' || true)
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || { echo "no tray icon appeared" >&2; exit 1; }
x=$(echo "$icon" | cut -d+ -f2)
y=$(echo "$icon" | cut -d+ -f3)
xdotool mousemove $((x + 11)) $((y + 11)) click 3
# The menu is open once a second window of ours is on screen.
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --class pastiva | wc -l)" -ge 2 ] && break
  sleep 0.1
done
xdotool mousemove $((x - 60)) $((y - 50)) # over an entry, to show its highlight
sleep 0.5
"$helpers/screen_grab" 380 340 260 140 docs/tray-menu.png
echo "docs/tray-icons.png docs/tray-menu.png"
