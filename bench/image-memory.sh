#!/usr/bin/env bash
# Resident memory of the whole program with images: starts Pastiva on a
# private Xvfb and session bus, lets xclip (another process) copy COPIES
# distinct PNGs of about 1 MB each, and prints the resident memory (Rss of
# /proc/PID/smaps_rollup) of the empty run (before and after one opening of
# the popup), after the copies (at once and once text recognition is idle),
# with the popup open (long enough for the preview) and closed again, and the
# same after a restart on that history.
#
#   bench/image-memory.sh [--mappings] [COPIES]    (default: 20)
#
#   --mappings  also, under each figure, the mappings whose resident memory
#               changed most since the empty run (Rss by file, [heap] for the
#               main thread's heap, [anon] for other threads' heaps and
#               anonymous memory), to see where it goes
#
# Builds what it needs in build-bench (release, no sanitizers); PASTIVA=path
# measures another build instead.
set -euo pipefail

cd "$(dirname "$0")/.."
mappings=false
[ "${1:-}" = --mappings ] && mappings=true && shift
copies=${1:-20}

pastiva=${PASTIVA:-}
if [ -z "$pastiva" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
  cmake --build build-bench --target pastiva >/dev/null
  pastiva=build-bench/src/app/pastiva
fi

home=$(mktemp -d)
. bench/private-display.sh
start_private_display
eval "$(dbus-launch --sh-syntax)"
running=
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; kill "$xvfb" "$DBUS_SESSION_BUS_PID" 2>/dev/null; rm -rf "$home"' EXIT
use_private_home "$pastiva" "$home"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 0700 "$home/runtime"

# Noise does not compress: 512 × 512 RGBA is a PNG of about 1 MB.
python3 - "$home" "$copies" <<'PY'
import os, struct, sys, zlib
home, copies = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
width = height = 512
for n in range(copies):
    rows = b"".join(b"\0" + os.urandom(width * 4) for _ in range(height))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
    open(f"{home}/copy-{n}.png", "wb").write(png)
PY

rss_kb() { awk '/^Rss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
# Resident kB per mapping name of process $1, one "kB name" a line.
mapping_kb() {
  awk '$1 ~ /^[0-9a-f]+-[0-9a-f]+$/ { name = NF >= 6 ? $6 : "[anon]" } $1 == "Rss:" { kb[name] += $2 }
       END { for (name in kb) print kb[name], name }' "/proc/$1/smaps"
}
# The mappings that changed most since the empty run (by 0.1 MB or more).
mapping_changes() {
  $mappings || return 0
  mapping_kb "$running" | awk 'NR == FNR { before[$2] = $1; next } { change[$2] = $1 - before[$2]; delete before[$2] }
    END { for (name in before) change[name] = -before[name]
          for (name in change) { size = change[name] < 0 ? -change[name] : change[name]
                                 if (size >= 100) printf "%d   %+6.1f MB  %s\n", size, change[name] / 1024, name } }' \
    "$home/empty-mappings" - | sort -k1,1nr | head -n 8 | cut -d' ' -f2-
}
stored() { "$pastiva" list 2>/dev/null | grep -c . || true; }
is_stored() { [ "$(stored)" -ge "$1" ]; } # COUNT
# Waits until the resident memory has stayed the same for a second.
settled_rss() {
  local last=-1 now
  for _ in $(seq 30); do
    sleep 1
    now=$(rss_kb "$running")
    [ "$now" = "$last" ] && break
    last=$now
  done
  echo "$now"
}
# What the popup itself costs (its windows, fonts, icons) is paid at its first
# opening, images or not: the figures after an opening are also given over
# the empty run's after one opening.
report() {
  printf '%-30s %7.1f MB  %+6.1f MB' "$1" "$(echo "$2 / 1024" | bc -l)" "$(echo "($2 - $empty) / 1024" | bc -l)"
  [ -n "${3:-}" ] && printf '  %+6.1f MB over the empty run with the popup opened once' "$(echo "($2 - $3) / 1024" | bc -l)"
  printf '\n'
  mapping_changes
}
open_and_close() {
  "$pastiva" # opens the popup; the preview follows the first row after its delay
  sleep 3
  report "${1}popup open" "$(rss_kb "$running")" "$2"
  "$pastiva" # closes it
  report "${1}popup closed" "$(settled_rss)" "$2"
}

start_pastiva
empty=$(settled_rss)
mapping_kb "$running" >"$home/empty-mappings"
report "empty" "$empty"
"$pastiva"
sleep 3
"$pastiva"
opened=$(settled_rss)
report "empty, popup opened once" "$opened"
for n in $(seq 0 $((copies - 1))); do
  xclip -selection clipboard -t image/png -i "$home/copy-$n.png"
  wait_until 60 "$running" "copy $((n + 1)) was not stored" is_stored $((n + 1))
done
report "after $copies PNG copies" "$(settled_rss)" "$opened"
sleep 11 # text recognition lets go of its engine 10 s after the last image
report "  and 11 s later" "$(settled_rss)" "$opened"
open_and_close "" "$opened"
stop_pastiva

start_pastiva
report "restarted on that history" "$(settled_rss)"
open_and_close "  restarted: " "$opened"
stop_pastiva
