#!/usr/bin/env bash
# The whole program under a burst of copies on Wayland: starts Pastiva on a
# private headless sway and session bus, lets another program make COPIES
# distinct copies PACE_MS apart, and reports how many were kept and the median
# time from copy to stored (the item's first-copied time in the database).
# The Wayland side of bench/capture.sh.
#
#   bench/wayland-capture.sh [COPIES] [PACE_MS ...]    (default: 100 copies at 500 100 20 ms)
#
# Builds what it needs in build-bench (release, no sanitizers). As root, sway
# runs as the user nobody (it refuses root), in a runtime folder of its own.
set -euo pipefail

cd "$(dirname "$0")/.."
copies=${1:-100}
shift || true
paces=("$@")
[ ${#paces[@]} -gt 0 ] || paces=(500 100 20)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target pastiva wayland_offer >/dev/null

home=$(mktemp -d)
runtime=$(mktemp -d /tmp/pastiva-sway-XXXXXX)
printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$runtime/config"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$runtime/config" >/dev/null 2>&1 &
sway=$!
eval "$(dbus-launch --sh-syntax)"
trap 'kill "$sway" "$DBUS_SESSION_BUS_PID" 2>/dev/null; rm -rf "$home" "$runtime"' EXIT
for _ in $(seq 100); do
  socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
  [ -n "$socket" ] && break
  sleep 0.1
done
[ -n "$socket" ] || { echo "sway did not start" >&2; exit 1; }
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=offscreen
unset DISPLAY
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export QT_LOGGING_RULES="com.norvell.Pastiva.info=false"
pastiva="$build/src/app/pastiva"
"$pastiva" defaults write historySize 999 >/dev/null
"$pastiva" defaults write notificationAlerts false >/dev/null
"$pastiva" defaults write notificationSounds false >/dev/null

for pace in "${paces[@]}"; do
  rm -rf "$home/data"
  "$pastiva" 2>/dev/null &
  running=$!
  until "$pastiva" list >/dev/null 2>&1; do sleep 0.1; done
  times="$home/copies-$pace"
  # The wall clock minus the monotonic one, to compare the copier's times
  # with the database's.
  offset=$(python3 -c 'import time; print(time.time() - time.monotonic())')
  "$build/tests/helpers/wayland_offer" --burst "$copies" "$pace" >"$times" &
  copier=$!
  until grep -q offered "$times"; do sleep 0.1; done
  kill "$copier"; wait "$copier" || true
  sleep 1
  kill "$running"; wait "$running" || true
  python3 - "$home/data/Dunmarra/Storage.sqlite" "$times" "$offset" "$copies" "$pace" <<'PY'
import sqlite3, statistics, sys
database, times, offset, copies, pace = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
made = {}
for line in open(times):
    parts = line.split()
    if len(parts) == 3 and parts[0] == "copy":
        made["burst " + parts[1]] = int(parts[2]) / 1e9 + offset
rows = sqlite3.connect(database).execute("SELECT title, firstCopiedAt FROM HistoryItem").fetchall()
delays = [(stored - made[title]) * 1000 for title, stored in rows if title in made]
median = f"{statistics.median(delays):.1f} ms" if delays else "-"
print(f"pace {pace} ms: kept {len(delays)} of {copies}, median copy to stored {median}")
PY
done
