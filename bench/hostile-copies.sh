#!/usr/bin/env bash
# The whole program under copies that cost: starts Pastiva on a private Xvfb
# and session bus and reports its peak memory (VmHWM) and how long the slowest
# `pastiva list` took meanwhile.
#
#   bench/hostile-copies.sh [screenshots] [large-text]    (default: both)
#
#   screenshots  twenty distinct 3840x2160 screenshots copied 600 ms apart;
#                also the time until every one has its recognised title
#   large-text   one 200 MB text copy, then `pastiva get` of it
#
# Builds what it needs in build-bench (release, no sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(screenshots large-text)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target pastiva screenshot_writer >/dev/null

home=$(mktemp -d)
. bench/private-display.sh
start_private_display
eval "$(dbus-launch --sh-syntax)"
copier=
trap 'kill "$xvfb" "$DBUS_SESSION_BUS_PID" $copier 2>/dev/null; rm -rf "$home"' EXIT
pastiva="$build/src/app/pastiva"
use_private_home "$pastiva" "$home"
database="$(history_database "$home")"

now() { date +%s.%N; }
peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$running/status"; }
rows() { python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0])' "$database" "$1" 2>/dev/null || echo 0; }

slowest_list=0
# One `pastiva list`, keeping the slowest time seen.
timed_list() {
  local start took
  start=$(now)
  "$pastiva" list >/dev/null 2>&1 || true
  took=$(python3 -c "print(round(($(now) - $start) * 1000))")
  [ "$took" -le "$slowest_list" ] || slowest_list=$took
}

start_afresh() {
  rm -rf "$home/data"
  start_pastiva
  slowest_list=0
}

# xclip serves its copy until the next one takes the clipboard; then it ends.
copy_file() { # TARGET FILE
  xclip -selection clipboard -t "$1" -i "$2" &
  copier=$!
}

screenshots() {
  "$build/bench/screenshot_writer" "$home/shots" 20 3840 2160
  start_afresh
  local start
  start=$(now)
  for n in $(seq 0 19); do
    copy_file image/png "$home/shots/shot-$n.png"
    sleep 0.6
    timed_list
  done
  for _ in $(seq 600); do
    [ "$(rows "SELECT count(*) FROM HistoryItem WHERE title <> ''")" -ge 20 ] && break
    timed_list
    sleep 0.5
  done
  local titled
  titled=$(rows "SELECT count(*) FROM HistoryItem WHERE title <> ''")
  echo "screenshots: $(($(peak_kb) / 1024)) MB peak, $titled of 20 titled after $(python3 -c "print(round($(now) - $start, 1))") s," \
    "slowest list ${slowest_list} ms"
  stop_pastiva
}

large_text() {
  head -c $((200 * 1024 * 1024)) /dev/zero | tr '\0' 'a' >"$home/large.txt"
  start_afresh
  local start
  start=$(now)
  copy_file UTF8_STRING "$home/large.txt"
  for _ in $(seq 600); do
    timed_list
    [ "$(rows "SELECT count(*) FROM HistoryItem")" -ge 1 ] && break
    sleep 0.2
  done
  timed_list
  local captured
  captured=$(python3 -c "print(round($(now) - $start, 1))")
  local after_copy
  after_copy=$(($(peak_kb) / 1024))
  "$pastiva" get 1 >/dev/null 2>&1 || echo "large-text: get failed"
  timed_list
  echo "large-text: stored after ${captured} s, $after_copy MB peak after the copy, $(($(peak_kb) / 1024)) MB after get," \
    "slowest list ${slowest_list} ms"
  stop_pastiva
}

for scenario in "${scenarios[@]}"; do
  case "$scenario" in
  screenshots) screenshots ;;
  large-text) large_text ;;
  *) echo "unknown scenario: $scenario" >&2 && exit 2 ;;
  esac
done
