#!/usr/bin/env bash
# Pastiva next to another clipboard manager, measured from outside the same
# way in the same run: Pastiva first, then CopyQ when Debian's copyq is
# installed (scripts/install-deps.sh --peers). Each peer runs on a private
# Xvfb (with openbox and an active window of another program, as on a
# desktop), a private session bus and a temporary HOME of its own; the copies
# come from other programs (tests/helpers/clipboard_burst, xclip). Prints the
# figures side by side with the ratio Pastiva/CopyQ and the goal.
#
#   bench/peers.sh [--peer pastiva|copyq]... [FIGURE...]
#
# Figures (default: all of them):
#   request  copy -> the owner's first request for the data (TARGETS aside),
#            median of 40 copies 100 ms apart, quiet and loaded
#   kept     copies kept of 200 at 20 and at 5 ms apart, and of 300 at 5 ms on
#            a loaded machine; each copy's owner is gone once the next copy is
#            made, as a program that quits when it loses the clipboard
#   start    start -> the first answer of the peer's own list command on an
#            empty history (pastiva list; copyq size), median of 5 (3 loaded)
#   memory   resident memory empty, and with 10,000 texts of everyday lengths
#            just filled and after a restart
#   images   resident memory after 20 copies of distinct 1 MB PNGs, over empty:
#            at once, and 12 s later
#   large    one 50 MB text copy: stored after (in the peer's list) and peak
#            memory (VmHWM), median of 3
#
# "Loaded" is one busy process per core during that measurement only. A peer's
# memory is its own process and, after the slash, its whole process tree (for
# CopyQ, with its clipboard helper processes); ratios compare the trees.
# Builds what it needs in build-bench (release, no sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
repo=$PWD

peers=()
figures=()
while [ $# -gt 0 ]; do
  case "$1" in
  --peer) peers+=("${2:-}") && shift $(($# > 1 ? 2 : 1)) ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' && exit 0 ;;
  request | kept | start | memory | images | large) figures+=("$1") && shift ;;
  *) echo "unknown option or figure: $1 (see $0 --help)" >&2 && exit 2 ;;
  esac
done
[ ${#figures[@]} -gt 0 ] || figures=(request kept start memory images large)
if [ ${#peers[@]} -eq 0 ]; then
  peers=(pastiva)
  if command -v copyq >/dev/null; then
    peers+=(copyq)
  else
    echo "CopyQ is not installed: measuring Pastiva alone (scripts/install-deps.sh --peers installs it)" >&2
  fi
fi
for peer in "${peers[@]}"; do
  case "$peer" in
  pastiva) ;;
  copyq) command -v copyq >/dev/null || { echo "copyq is not installed: scripts/install-deps.sh --peers" >&2 && exit 2; } ;;
  *) echo "unknown peer: $peer (pastiva or copyq)" >&2 && exit 2 ;;
  esac
done

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target pastiva clipboard_burst test_window >/dev/null
pastiva="$repo/$build/src/app/pastiva"
burst="$repo/$build/tests/helpers/clipboard_burst"

load_at_start=$(cut -d' ' -f1 /proc/loadavg)
work=$(mktemp -d)
results="$work/results"
: >"$results"
copier=
xvfb=
desktop=
DBUS_SESSION_BUS_PID=
running=
. bench/private-display.sh
. bench/machine-load.sh
cleanup() {
  stop_machine_load
  [ -z "$running" ] || kill "$running" 2>/dev/null || true
  # shellcheck disable=SC2086
  kill $copier $desktop $xvfb $DBUS_SESSION_BUS_PID 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

say() { echo "$*" >&2; }
record() { # KEY VALUE, also told as it is measured
  printf '%s\t%s\t%s\n' "$peer" "$1" "$2" >>"$results"
  say "  $peer $1: $2"
}
now_us() { echo "${EPOCHREALTIME/./}"; }
median() { [ $# -eq 0 ] && echo - || printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# --- Memory of a process and of its tree, in kB --------------------------------
tree_of() { # PID: it and its descendants
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2 } END {
      tree[root] = 1; grew = 1
      while (grew) { grew = 0; for (p in parent) if (!(p in tree) && (parent[p] in tree)) { tree[p] = 1; grew = 1 } }
      for (p in tree) print p }'
}
status_kb() { # FIELD PID...
  local field=$1 total=0 pid value
  shift
  for pid in "$@"; do
    value=$(awk -v field="$field:" '$1 == field { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}
record_memory() { # KEY FIELD: the main process, then its tree
  record "$1" "$(status_kb "$2" "$running")"
  # shellcheck disable=SC2046
  record "$1.tree" "$(status_kb "$2" $(tree_of "$running"))"
}

# --- The peers: configure, launch, ask, list, stop, forget ----------------------
pastiva_configure() {
  "$pastiva" defaults write historySize 10000 >/dev/null
  "$pastiva" defaults write notificationAlerts false >/dev/null
  "$pastiva" defaults write notificationSounds false >/dev/null
}
pastiva_launch() { "$pastiva" 2>/dev/null & running=$!; }
pastiva_ask() { "$pastiva" list >/dev/null 2>&1; }
pastiva_count() { "$pastiva" list --json 2>/dev/null | grep -c '"number"' || true; }
pastiva_texts() {
  "$pastiva" list --json 2>/dev/null | python3 -c 'import json, sys; print("\n".join(i["title"] for i in json.load(sys.stdin)))'
}
pastiva_stop() { kill "$running" 2>/dev/null || true; }
pastiva_forget() { rm -rf "$XDG_DATA_HOME"; }
pastiva_fill() { # the texts, through the clipboard: each copy made once the one before was read
  "$burst" "$(wc -l <"$work/texts")" 0 --after-read --texts "$work/texts" >/dev/null
}

copyq_configure() {
  copyq_launch
  wait_for_answer
  copyq config maxitems 10000 clipboard_notification_lines 0 item_popup_interval 0 >/dev/null
  copyq_stop
  wait_for_exit
}
copyq_launch() { copyq >/dev/null 2>&1 & running=$!; }
copyq_ask() { copyq size >/dev/null 2>&1; }
copyq_count() { copyq size 2>/dev/null || echo 0; }
copyq_texts() { copyq eval -- 'var t = []; for (var i = 0; i < size(); ++i) t.push(str(read(i))); t.join("\n")' 2>/dev/null; }
copyq_stop() { copyq exit >/dev/null 2>&1 || kill "$running" 2>/dev/null || true; }
copyq_forget() { rm -f "$XDG_CONFIG_HOME"/copyq/copyq_tab_*.dat; }
# CopyQ keeps few of the copies that come faster than it reads them (see
# "kept"): 10,000 through the clipboard would take longer than the whole run,
# so its own add command takes the same texts, 500 at a time.
copyq_fill() {
  local texts
  while mapfile -t -n 500 texts && [ ${#texts[@]} -gt 0 ]; do
    copyq add "${texts[@]}" >/dev/null
  done <"$work/texts"
}

wait_for_answer() {
  for _ in $(seq 600); do
    "${peer}_ask" && return 0
    sleep 0.05
  done
  say "$peer did not answer" && exit 1
}
wait_for_exit() {
  for _ in $(seq 200); do
    kill -0 "$running" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
  running=
}
fresh_start() { # the peer running on an empty history, settled
  "${peer}_forget"
  "${peer}_launch"
  wait_for_answer
  sleep 2
}
stop_peer() {
  "${peer}_stop"
  wait_for_exit
}
wait_for_count() { # N SECONDS: until the peer lists N items; false when it never does
  local deadline=$(($(now_us) + $2 * 1000000))
  until [ "$("${peer}_count")" -ge "$1" ]; do
    [ "$(now_us)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}
wait_until_settled() { # until the count stayed the same for a second (at most 15 s)
  local last=-1 count
  for _ in $(seq 15); do
    count=$("${peer}_count")
    [ "$count" = "$last" ] && return 0
    last=$count
    sleep 1
  done
}

# --- The figures ------------------------------------------------------------------
median_request() { # BURST_OUTPUT: the median of copy -> first request, in ms
  python3 - "$1" <<'PY'
import statistics, sys
copied, asked = {}, {}
for line in open(sys.argv[1]):
    kind, copy, at = line.split()
    (copied if kind == "copy" else asked)[copy] = int(at)
delays = [(asked[c] - copied[c]) / 1e6 for c in copied if c in asked]
print(f"{statistics.median(delays):.2f}" if delays else "-")
PY
}

request() {
  local load
  for load in quiet loaded; do
    fresh_start
    [ "$load" = quiet ] || start_machine_load
    "$burst" 40 100 >"$work/request"
    [ "$load" = quiet ] || stop_machine_load
    record "request.$load" "$(median_request "$work/request")"
    stop_peer
  done
}

kept_of() { # COPIES PACE LOAD
  fresh_start
  [ "$3" = quiet ] || start_machine_load
  "$burst" "$1" "$2" --until-next >/dev/null
  [ "$3" = quiet ] || stop_machine_load
  wait_until_settled
  local kept
  kept=$("${peer}_texts" | { grep -E '^burst [0-9]+$' || true; } | sort -u | wc -l)
  record "kept.$1.$2.$3" "$kept"
  stop_peer
}
kept() {
  kept_of 200 20 quiet
  kept_of 200 5 quiet
  kept_of 300 5 loaded
}

answered_ms=
start_to_answer() { # sets answered_ms: from launch to the first answer of a list command
  # A new client every 10 ms, each on its own: a client that is still busy
  # failing does not hide an answer that a later one would get.
  local answers="$work/answers" started clients=()
  : >"$answers"
  "${peer}_forget"
  started=$(now_us)
  "${peer}_launch"
  for _ in $(seq 500); do
    [ -s "$answers" ] && break
    ("${peer}_ask" && now_us >>"$answers") &
    clients+=($!)
    sleep 0.01
  done
  wait "${clients[@]}" 2>/dev/null || true
  answered_ms=$((($(sort -n "$answers" | head -n 1) - started) / 1000))
}
start() {
  local load times runs
  for load in quiet loaded; do
    times=()
    runs=5
    [ "$load" = quiet ] || runs=3
    [ "$load" = quiet ] || start_machine_load
    for _ in $(seq $runs); do
      start_to_answer
      times+=("$answered_ms")
      stop_peer
    done
    [ "$load" = quiet ] || stop_machine_load
    record "start.$load.runs" "${times[*]}"
    record "start.$load" "$(median "${times[@]}")"
  done
}

memory() {
  [ -f "$work/texts" ] || write_everyday_texts "$work/texts" 10000
  fresh_start
  record_memory rss.empty VmRSS
  local started
  started=$(now_us)
  "${peer}_fill"
  local tenths=$((($(now_us) - started) / 100000))
  record fill.seconds "$((tenths / 10)).$((tenths % 10))"
  wait_until_settled
  record fill.count "$("${peer}_count")"
  sleep 2
  record_memory rss.10000 VmRSS
  stop_peer
  "${peer}_launch"
  wait_for_answer
  sleep 2
  "${peer}_ask"
  record_memory rss.10000.restarted VmRSS
  stop_peer
}

# Distinct 1 MB PNGs: 512 x 512 RGBA pixels of noise, which PNG cannot shrink.
write_pngs() {
  python3 - "$work/png" <<'PY'
import os, random, struct, sys, zlib
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
size = 512
for n in range(20):
    noise = random.Random(n).randbytes(size * size * 4)
    rows = b"".join(b"\0" + noise[y * size * 4:(y + 1) * size * 4] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(f"{folder}/{n}.png", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
PY
}
# xclip serves one copy until another takes the clipboard, then ends.
copy_file() { # TARGET FILE
  [ -z "$copier" ] || kill "$copier" 2>/dev/null || true
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  copier=$!
}
images() {
  [ -d "$work/png" ] || write_pngs
  fresh_start
  local empty stored=0 n
  empty=$(status_kb VmRSS "$running")
  # shellcheck disable=SC2046
  empty_tree=$(status_kb VmRSS $(tree_of "$running"))
  for n in $(seq 0 19); do
    copy_file image/png "$work/png/$n.png"
    wait_for_count $((n + 1)) 10 && stored=$((stored + 1))
  done
  wait_until_settled
  record images.stored "$stored"
  local when
  # At once, and once work that follows images (text recognition, thumbnails) is idle.
  for when in at-once later; do
    [ "$when" = at-once ] || sleep 12
    record "images.rss.$when" "$(($(status_kb VmRSS "$running") - empty))"
    # shellcheck disable=SC2046
    record "images.rss.$when.tree" "$(($(status_kb VmRSS $(tree_of "$running")) - empty_tree))"
  done
  kill "$copier" 2>/dev/null || true
  copier=
  stop_peer
}

large() {
  # (yes ends on the broken pipe once head has its 50 MB)
  [ -f "$work/large.txt" ] || yes 'The quick brown fox jumps over the lazy dog, 0123456789.' | head -c $((50 * 1024 * 1024)) >"$work/large.txt" || true
  local started stored=() peaks=() trees=()
  for _ in 1 2 3; do
    fresh_start
    started=$(now_us)
    copy_file UTF8_STRING "$work/large.txt"
    wait_for_count 1 60 && stored+=("$((($(now_us) - started) / 1000))")
    sleep 1
    peaks+=("$(status_kb VmHWM "$running")")
    # shellcheck disable=SC2046
    trees+=("$(status_kb VmHWM $(tree_of "$running"))")
    kill "$copier" 2>/dev/null || true
    copier=
    stop_peer
  done
  record large.stored.runs "${stored[*]}"
  record large.stored "$(median "${stored[@]}")"
  record large.peak "$(median "${peaks[@]}")"
  record large.peak.tree "$(median "${trees[@]}")"
}

# --- One peer after the other, each in a session of its own -------------------------
for peer in "${peers[@]}"; do
  say "$peer:"
  home="$work/home-$peer"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
  export XDG_RUNTIME_DIR="$home/runtime" QT_LOGGING_RULES="com.norvell.Pastiva.info=false"
  start_private_display
  start_private_desktop "$repo/$build" "$home"
  eval "$(dbus-launch --sh-syntax)"
  "${peer}_configure"
  for figure in "${figures[@]}"; do
    "$figure"
  done
  # shellcheck disable=SC2086
  kill $desktop "$xvfb" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  desktop=
  xvfb=
  DBUS_SESSION_BUS_PID=
done

# --- The table -----------------------------------------------------------------------
python3 - "$results" "$(nproc)" "$load_at_start" "$(cut -d' ' -f1 /proc/loadavg)" <<'PY'
import sys, time
results, cores, load_at_start, load_at_end = sys.argv[1:5]
values = {}
for line in open(results):
    peer, key, value = line.rstrip("\n").split("\t")
    values[(peer, key)] = value

def number(peer, key):
    try:
        return float(values[(peer, key)])
    except (KeyError, ValueError):
        return None

def mb(kb, signed=False):
    return f"{kb / 1024:+.0f}" if signed else f"{kb / 1024:.0f}"

def cell(peer, key, unit, kind):
    value = number(peer, key)
    if value is None:
        return values.get((peer, key), "")
    if kind == "mb":
        signed = key.startswith("images")
        main, tree = mb(value, signed), mb(number(peer, key + ".tree") or value, signed)
        return f"{main} MB" if main == tree else f"{main} / {tree} MB"
    if kind == "count":
        return f"{value:.0f}"
    return f"{value:g} {unit}"

def ratio(key, kind):
    if kind == "mb":
        key += ".tree"
    pastiva, copyq = number("pastiva", key), number("copyq", key)
    if pastiva is None or copyq is None or copyq == 0:
        return ""
    return f"{pastiva / copyq:.2f}"

rows = [
    ("copy → first data request, median (quiet)", "request.quiet", "ms", "", "≤ 1.5 ms"),
    ("copy → first data request, median (loaded)", "request.loaded", "ms", "", "≤ 1.5 ms"),
    ("kept of 200, owner gone at the next copy, 20 ms apart", "kept.200.20.quiet", "", "count", "200"),
    ("kept of 200, owner gone at the next copy, 5 ms apart", "kept.200.5.quiet", "", "count", "200"),
    ("kept of 300, owner gone at the next copy, 5 ms apart (loaded)", "kept.300.5.loaded", "", "count", "300"),
    ("start → first answer, empty history (quiet)", "start.quiet", "ms", "", "≤ 50 ms"),
    ("start → first answer, empty history (loaded)", "start.loaded", "ms", "", ""),
    ("resident memory, empty", "rss.empty", "", "mb", "≤ 30 MB"),
    ("resident memory, 10,000 texts just filled", "rss.10000", "", "mb", "≤ 45 MB"),
    ("resident memory, 10,000 texts after a restart", "rss.10000.restarted", "", "mb", "≤ 45 MB"),
    ("resident memory after 20 copies of 1 MB PNGs, over empty: at once", "images.rss.at-once", "", "mb", "≤ +10 MB"),
    ("resident memory after 20 copies of 1 MB PNGs, over empty: 12 s later", "images.rss.later", "", "mb", "≤ +10 MB"),
    ("a 50 MB text copy: stored after (median of 3)", "large.stored", "ms", "", "≤ 600 ms"),
    ("a 50 MB text copy: peak memory, VmHWM (median of 3)", "large.peak", "", "mb", "≤ 150 MB"),
]
peers = sorted({peer for peer, _ in values}, key=["pastiva", "copyq"].index)
names = {"pastiva": "Pastiva", "copyq": "CopyQ"}
both = len(peers) == 2
print(f"{time.strftime('%Y-%m-%d %H:%M')}, {cores} cores, load average {load_at_start} at the start, {load_at_end} at the end")
header = ["figure"] + [names[p] for p in peers] + (["Pastiva/CopyQ"] if both else []) + ["goal"]
print("| " + " | ".join(header) + " |")
print("|" + "---|" * len(header))
for label, key, unit, kind, goal in rows:
    if not any((p, key) in values for p in peers):
        continue
    cells = [label] + [cell(p, key, unit, kind) for p in peers] + ([ratio(key, kind)] if both else []) + [goal]
    print("| " + " | ".join(cells) + " |")
notes = []
for p in peers:
    if (p, "fill.count") in values:
        notes.append(f"{names[p]} filled with {values[(p, 'fill.count')]} texts in {values[(p, 'fill.seconds')]} s")
    if (p, "images.stored") in values:
        notes.append(f"{names[p]} listed {values[(p, 'images.stored')]} of the 20 PNGs")
if notes:
    print("\n" + "; ".join(notes) + ".")
PY
