#!/usr/bin/env bash
# The whole program with large texts and with a long history of texts: starts
# Pastiva on a private Xvfb and session bus.
#
#   bench/text-copies.sh [large] [many] [filled]    (default: all three)
#
#   large  one LARGE_MB text copy (default 50) made by xclip, RUNS times
#          (default 5), each into a fresh history: the time from the copy
#          until its row is in the database, the peak memory (VmHWM) then, and
#          the time and peak memory of `pastiva get` of it. Then a second such
#          copy, and `get` again, while `pastiva list` runs back to back: the
#          slowest list in each (the main thread's longest stall, as a user of
#          the popup would feel it; the polling itself slows the copy, so the
#          first copy is timed without it)
#   many   COUNT texts (default 10000, lengths like everyday copies) in the
#          history at start: resident memory (VmRSS) once the program has
#          settled, beside that of an empty history
#   filled COUNT texts copied through the clipboard, each as soon as the one
#          before was read (tests/helpers/clipboard_burst): resident memory
#          just after, and after a restart over them
#
# Prints medians of the runs. Builds what it needs in build-bench (release, no
# sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(large many filled)
large_mb=${LARGE_MB:-50}
runs=${RUNS:-5}
count=${COUNT:-10000}

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target pastiva clipboard_burst >/dev/null

home=$(mktemp -d)
. bench/private-display.sh
start_private_display
eval "$(dbus-launch --sh-syntax)"
copier=
running=
poller=
trap 'kill "$xvfb" "$DBUS_SESSION_BUS_PID" $copier $running $poller 2>/dev/null; rm -rf "$home"' EXIT
pastiva="$build/src/app/pastiva"
burst="$build/tests/helpers/clipboard_burst"
use_private_home "$pastiva" "$home"
database="$(history_database "$home")"

now() { date +%s.%N; }
ms_since() { python3 -c "print(round(($(now) - $1) * 1000))"; }
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$running/status"; }
median() { python3 -c 'import statistics, sys; print(round(statistics.median(float(a) for a in sys.argv[1:]), 2))' "$@"; }

# Waits until the history table holds COUNT rows; prints the milliseconds
# since START (a `now` reading). Polls the file as any other reader would.
wait_for_rows() {
  python3 - "$database" "$1" "$2" <<'PY'
import sqlite3, sys, time
database, count, start = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
connection = None
while True:
    try:
        connection = connection or sqlite3.connect(database, timeout=0)
        if connection.execute("SELECT count(*) FROM HistoryItem").fetchone()[0] >= count:
            break
    except sqlite3.Error:
        pass
    time.sleep(0.002)
print(round((time.time() - start) * 1000))
PY
}

large() {
  local text="$home/large.txt"
  python3 -c "
import sys
line = b'The quick brown fox jumps over the lazy dog, again and again. 0123456789\n'
size = $large_mb * 1024 * 1024
sys.stdout.buffer.write((line * (size // len(line) + 1))[:size])" >"$text"
  python3 -c "import sys; sys.stdout.buffer.write(b'another ' + open(sys.argv[1], 'rb').read()[8:])" "$text" >"$text.2"
  local stored=() peaks=() gets=() get_peaks=() lists=() get_lists=()
  for _ in $(seq "$runs"); do
    rm -rf "$home/data"
    start_pastiva
    local start
    start=$(now)
    copy_text "$text"
    stored+=("$(wait_for_rows 1 "$start")")
    peaks+=("$(($(status_kb VmHWM) / 1024))")
    start=$(now)
    "$pastiva" get 1 >"$home/got.json"
    gets+=("$(ms_since "$start")")
    get_peaks+=("$(($(status_kb VmHWM) / 1024))")

    poll_lists "$home/lists"
    copy_text "$text.2"
    wait_for_rows 2 "$(now)" >/dev/null
    # The save may still run beside the main thread: a moment more.
    sleep 0.5
    stop_polling "$home/lists"
    lists+=("$slowest")
    poll_lists "$home/get-lists"
    "$pastiva" get 1 >"$home/got.json"
    stop_polling "$home/get-lists"
    get_lists+=("$slowest")
    stop_pastiva
    kill $copier 2>/dev/null || true
    wait $copier 2>/dev/null || true
    copier=
  done
  echo "large text, $large_mb MB, median of $runs: stored after $(median "${stored[@]}") ms," \
    "peak $(median "${peaks[@]}") MB; get $(median "${gets[@]}") ms, peak after get $(median "${get_peaks[@]}") MB;" \
    "slowest list during a copy $(median "${lists[@]}") ms, during get $(median "${get_lists[@]}") ms"
}

# xclip serves its copy until the next one takes the clipboard; then it ends.
copy_text() {
  xclip -selection clipboard -t UTF8_STRING -i "$1" &
  copier="$copier $!"
}

# Runs `pastiva list` back to back in the background, writing each one's
# milliseconds to FILE, until stop_polling FILE.
poll_lists() {
  : >"$1"
  (
    while [ ! -e "$1.stop" ]; do
      local start
      start=$(now)
      "$pastiva" list >/dev/null 2>&1 || true
      ms_since "$start" >>"$1"
    done
  ) &
  poller=$!
}

# Ends the polling of FILE; sets $slowest to the slowest time it saw.
stop_polling() {
  touch "$1.stop"
  wait "$poller" || true
  poller=
  rm -f "$1.stop"
  slowest=$(sort -n "$1" | tail -1)
}

# COUNT texts written straight into the file, as the program stores captured
# text: a row, its plain-text content, and a one-line title.
fill_history() {
  python3 - "$database" "$1" <<'PY'
import random, sqlite3, sys, time
database, count = sys.argv[1], int(sys.argv[2])
random.seed(17)
words = ["clipboard", "history", "the", "a", "of", "meeting", "notes", "https://example.org/page?id=",
         "password", "return", "function", "value", "and", "to", "in", "is", "for", "on", "with", "data"]
connection = sqlite3.connect(database)
now = time.time() - count
for n in range(count):
    # Mostly short copies (a word, a line), some paragraphs, a few pages.
    length = random.choice([1, 2, 3, 5, 8, 12, 20, 40, 80, 300])
    text = " ".join(random.choice(words) for _ in range(length)) + f" {n}"
    title = text[:1001].replace("\n", "\u23ce")
    row = connection.execute(
        "INSERT INTO HistoryItem (application, firstCopiedAt, lastCopiedAt, numberOfCopies, title) VALUES (?, ?, ?, 1, ?)",
        ("org.example.Editor", now + n, now + n, title)).lastrowid
    connection.execute("INSERT INTO HistoryItemContent (type, value, item) VALUES ('public.utf8-plain-text', ?, ?)",
                       (text.encode(), row))
connection.commit()
PY
}

settled_rss_mb() {
  # Start-up work that waits for the event loop is done a moment later.
  sleep 2
  "$pastiva" list >/dev/null
  echo "$(($(status_kb VmRSS) / 1024))"
}

many() {
  local empty=() full=()
  "$pastiva" defaults write historySize "$count" >/dev/null
  for _ in $(seq "$runs"); do
    rm -rf "$home/data"
    start_pastiva
    empty+=("$(settled_rss_mb)")
    stop_pastiva
    fill_history "$count"
    start_pastiva
    full+=("$(settled_rss_mb)")
    stop_pastiva
  done
  echo "history of texts, median of $runs: resident $(median "${empty[@]}") MB empty," \
    "$(median "${full[@]}") MB with $count texts"
}

filled() {
  local texts="$home/texts" empty=() full=() restarted=()
  write_everyday_texts "$texts" "$count"
  "$pastiva" defaults write historySize "$count" >/dev/null
  for _ in $(seq "$runs"); do
    rm -rf "$home/data"
    start_pastiva
    empty+=("$(settled_rss_mb)")
    "$burst" "$count" 0 --after-read --texts "$texts" >/dev/null
    # Until the list stays the same for a second: every copy taken in.
    local last=-1 listed
    for _ in $(seq 30); do
      listed=$("$pastiva" list --json | grep -c '"number"' || true)
      [ "$listed" = "$last" ] && break
      last=$listed
      sleep 1
    done
    full+=("$(settled_rss_mb)")
    stop_pastiva
    start_pastiva
    restarted+=("$(settled_rss_mb)")
    stop_pastiva
  done
  echo "texts through the clipboard, median of $runs: resident $(median "${empty[@]}") MB empty," \
    "$(median "${full[@]}") MB with $count just copied, $(median "${restarted[@]}") MB after a restart"
}

for scenario in "${scenarios[@]}"; do
  case "$scenario" in
  large) large ;;
  many) many ;;
  filled) filled ;;
  *) echo "unknown scenario: $scenario" >&2 && exit 2 ;;
  esac
done
