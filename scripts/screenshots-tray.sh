#!/usr/bin/env bash
# The README's tray pictures, made on a private X server:
#   docs/tray-icons.png  the four icon images: dark strokes on a light panel and
#                        light ones on a dark panel, each recording then paused
#   docs/tray-menu.png   Pastiva's icon in a real XEmbed tray (trayer) with
#                        its menu open
#   docs/tray-panel-dark.png, docs/tray-panel-light.png
#                        the icon in tint2's tray on a dark and on a light
#                        panel: it follows what the panel shows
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
xdotool mousemove $((x - 60)) $((y - 70)) # over an entry, to show its highlight
sleep 0.5
"$helpers/screen_grab" 360 300 280 180 docs/tray-menu.png
xdotool key Escape

# The same Pastiva in tint2's tray, on a dark panel and then a light one;
# tint2 shows its panel under a window manager only.
kill "${pids[0]}"
openbox --sm-disable 2>/dev/null &
pids+=($!)
for look in dark:#222222 light:#f0f0f0; do
  name=${look%%:*}
  printf '%s\n' "panel_items = S" "panel_size = 100% 28" "panel_position = bottom left horizontal" \
    "rounded = 0" "border_width = 0" "background_color = ${look#*:} 100" "border_color = #000000 0" \
    "panel_background_id = 1" "systray_padding = 6 3 6" "systray_background_id = 0" \
    "systray_icon_size = 22" >"$home/tint2rc"
  tint2 -c "$home/tint2rc" 2>/dev/null &
  tint2=$!
  for _ in $(seq 100); do
    xwininfo -root -tree | grep -A3 '("tint2" "Tint2")' | grep -q '("pastiva" "Pastiva")' && break
    sleep 0.1
  done
  sleep 3 # the icon looks at the panel's colours every two seconds
  "$helpers/screen_grab" 0 452 96 28 "docs/tray-panel-$name.png"
  kill "$tint2"
  wait "$tint2" 2>/dev/null || true
done
echo "docs/tray-icons.png docs/tray-menu.png docs/tray-panel-dark.png docs/tray-panel-light.png"
