#!/usr/bin/env bash
# Pictures of the popup for the README, taken of the real program on a private
# X server with openbox and a history made by copying, as a user would:
#   docs/popup-rows.png     text, image, colour and pinned rows
#   docs/popup-search.png   a search with its matches marked
#   docs/popup-preview.png  the preview beside the selected row
# Usage: scripts/screenshots.sh   (builds what it needs into build-screenshots/,
#        or into an existing build directory named by BUILD_DIR)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-screenshots}
docs=$root/docs
"$root/scripts/install-deps.sh" >/dev/null
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASTIVA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target pastiva screen_grab >/dev/null
pastiva=$build/src/app/pastiva
grab=$build/tests/helpers/screen_grab

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# A display of our own: Xvfb tells the number it chose on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' <"$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")

# Waits (at most 10 s) until the command succeeds.
until_true() {
  for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "screenshots: gave up waiting for: $*" >&2
  return 1
}
count() { "$pastiva" list | wc -l; }
# The conditions are functions, asked again on each try: a "$(...)" in the
# arguments of until_true would be read once, before the first.
more_than() { [ "$(count)" -gt "$1" ]; }
copy() { # TEXT, or a file with a type
  local before
  before=$(count)
  if [ $# -eq 2 ]; then xclip -selection clipboard -t "$2" -i "$1"; else printf '%s' "$1" | xclip -selection clipboard -i; fi
  until_true more_than "$before"
}
popup() { xdotool search --onlyvisible --name '^Pastiva$' | head -1; }
popup_active() { [ "$(xdotool getactivewindow getwindowname)" = Pastiva ]; }
open_popup() {
  xdotool key super+shift+c
  until_true popup_active
  sleep 0.6 # the height animation
}
# Saves the part of the screen the given windows cover.
shoot() {
  local file=$1 left=100000 top=100000 right=0 bottom=0 window
  shift
  for window in "$@"; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$((X < left ? X : left)); top=$((Y < top ? Y : top))
    right=$((X + WIDTH > right ? X + WIDTH : right)); bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
  done
  "$grab" "$left" "$top" $((right - left)) $((bottom - top)) "$file"
  echo "wrote ${file#"$root"/}"
}

"$pastiva" defaults write previewDelay 400 >/dev/null
"$pastiva" defaults write notificationAlerts false >/dev/null # no bubbles in the pictures
"$pastiva" >"$work/log" 2>&1 &
pastiva_pid=$!
pids+=("$pastiva_pid")
until_true "$pastiva" list

# A picture copied from an image viewer: a sunset gradient.
python3 - "$work/picture.png" <<'PY'
import struct, sys, zlib
w, h = 320, 180
rows = b"".join(b"\0" + bytes(v for x in range(w) for v in (255 - y // 2, 120 + x // 4, 60 + y)) for y in range(h))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
copy "Stand-up moved to 9:45 tomorrow, same room"
copy "https://wiki.debian.org/DebianReleases#Production_Releases"
copy "$work/picture.png" image/png
copy "#3d7be0"
copy "git log --oneline --graph --decorate main..feature"
copy "sudo apt-get install --no-install-recommends xvfb openbox xdotool"
copy "Thanks for the quick review! I pushed a revision that keeps the old behaviour behind a setting, so nothing changes for people who rely on it today."

# The popup opens at the pointer: up in the corner, and not over the rows.
xdotool mousemove 30 30

# Pin the stand-up note to a letter: find it, Alt+P, empty the search (Super+U).
open_popup
xdotool type "Stand-up"
sleep 0.6
xdotool key alt+p super+u
sleep 0.6
xdotool key Escape

mkdir -p "$docs"
# The newest item, a long message, selected: the preview beside it after its delay.
open_popup
# The preview is the other window of ours that shows.
preview_window() { xdotool search --onlyvisible --pid "$pastiva_pid" 2>/dev/null | grep -vx "$(popup)" | head -1; }
if until_true preview_window; then
  sleep 0.3
  shoot "$docs/popup-preview.png" "$(popup)" "$(preview_window)"
else
  echo "screenshots: no preview window shown; docs/popup-preview.png left as it is" >&2
fi
xdotool key Escape

# No preview in the other pictures (the delay is read when the popup opens).
"$pastiva" defaults write previewDelay 60000 >/dev/null

open_popup
shoot "$docs/popup-rows.png" "$(popup)"

xdotool type "git"
sleep 1 # the search runs after 0.2 s of quiet, then the height follows
shoot "$docs/popup-search.png" "$(popup)"

