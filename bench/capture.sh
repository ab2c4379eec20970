#!/usr/bin/env bash
# The whole program under a burst of copies: starts Pastiva on a private
# display and session bus, lets another program make COPIES distinct copies
# PACE_MS apart, and reports how many were kept, the median time from copy to
# the owner's first request for its data, and from copy to stored (the item's
# first-copied time in the database).
#
#   bench/capture.sh [--wayland | --kde | --gnome] [--loaded] [--until-next] [--trace] [COPIES] [PACE_MS ...]
#
#   --wayland      a headless sway instead of Xvfb
#   --kde          a headless KWin instead
#   --gnome        a headless GNOME Shell instead (Pastiva through Xwayland,
#                  the copies from a GTK 4 program on Wayland)
#   --loaded       one busy process per core while the copies are made
#   --until-next   (X11) each copy's owner is gone once the next copy is made;
#                  a Wayland owner always is (the compositor cancels it)
#   --html         (X11) each copy is text and HTML; also counts the copies
#                  kept with both
#   --trace        also the median time of each step of the way, from the
#                  program's capture trace (its debug category); the copier's
#                  and the program's lines go to build-bench/traces/
#
# On X11 a window manager (openbox) and an active window of another program
# run too, so each copy's front application is looked up as on a desktop.
# Defaults: 200 copies at 500 100 20 5 ms. Builds what it needs in build-bench
# (release, no sanitizers); PASTIVA=path measures another build of the program.
set -euo pipefail

cd "$(dirname "$0")/.."
wayland=false
on_gnome=false
on_kde=false
loaded=false
trace=false
burst_options=()
while [ $# -gt 0 ]; do
  case "$1" in
  --wayland) wayland=true ;;
  --gnome) on_gnome=true ;;
  --kde) on_kde=true wayland=true ;;
  --loaded) loaded=true ;;
  --until-next) burst_options+=(--until-next) ;;
  --html) burst_options+=(--html) ;;
  --trace) trace=true ;;
  *) break ;;
  esac
  shift
done
copies=${1:-200}
shift || true
paces=("$@")
[ ${#paces[@]} -gt 0 ] || paces=(500 100 20 5)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target pastiva clipboard_burst wayland_offer test_window >/dev/null

. bench/private-display.sh
. bench/machine-load.sh
home=$(mktemp -d)
xvfb="" sway="" sway_runtime="" desktop="" gnome="" kwin=""
if $on_gnome; then
  trap 'stop_machine_load; stop_private_gnome; rm -rf "$home"' EXIT
  start_private_gnome
elif $on_kde; then
  trap 'stop_machine_load; stop_private_kwin; rm -rf "$home"' EXIT
  start_private_kwin
else
  eval "$(dbus-launch --sh-syntax)"
  trap 'stop_machine_load; kill $desktop $xvfb $sway "$DBUS_SESSION_BUS_PID" 2>/dev/null; rm -rf "$home" $sway_runtime' EXIT
fi
if $on_gnome; then
  :
elif $wayland; then
  $on_kde || start_private_sway
  export QT_QPA_PLATFORM=offscreen
  burst=("$build/tests/helpers/wayland_offer" --burst)
else
  start_private_display
  start_private_desktop "$build" "$home"
  burst=("$build/tests/helpers/clipboard_burst")
fi
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export QT_LOGGING_RULES="com.norvell.Pastiva.info=false"
! $trace || QT_LOGGING_RULES+=";com.norvell.Pastiva.capture.debug=true"
pastiva="${PASTIVA:-$build/src/app/pastiva}"
"$pastiva" defaults write historySize 999 >/dev/null
"$pastiva" defaults write notificationAlerts false >/dev/null
"$pastiva" defaults write notificationSounds false >/dev/null

echo "$($on_gnome && echo "GNOME Shell $(gnome-shell --version | grep -o '[0-9.]*$'), through Xwayland" ||
  ($on_kde && echo "KWin $(dpkg-query -W -f '${Version}' kwin-wayland 2>/dev/null)") ||
  ($wayland && echo "Wayland (sway)" || echo X11)), $(nproc) cores, $($loaded && echo loaded || echo quiet)${burst_options[*]:+, ${burst_options[*]}}"
for pace in "${paces[@]}"; do
  rm -rf "$home/data"
  "$pastiva" 2>"$home/log-$pace" &
  running=$!
  wait_until 60 "$running" "Pastiva did not answer \`list\`" answers_list
  ! $loaded || start_machine_load
  times="$home/copies-$pace"
  # The wall clock minus the monotonic one, to compare the copier's times
  # with the database's.
  offset=$(python3 -c 'import time; print(time.time() - time.monotonic())')
  if $on_gnome; then
    start_gtk_copier "$times" --burst "$copies" --interval-ms "$pace" "text/plain;charset=utf-8" "burst "
    wait_until 120 "$copier" "the copier did not make its copies" grep -qs "^copy $((copies - 1)) " "$times"
    sleep 1
    kill "$copier"; wait "$copier" || true
  elif $wayland; then
    # The copier serves its last copy until it is ended.
    "${burst[@]}" "$copies" "$pace" >"$times" &
    copier=$!
    wait_until 120 "$copier" "the copier did not make its copies" grep -qs offered "$times"
    sleep 1
    kill "$copier"; wait "$copier" || true
  else
    "${burst[@]}" "$copies" "$pace" "${burst_options[@]}" $($trace && echo --listed) >"$times"
    sleep 1
  fi
  stop_machine_load
  kill "$running"; wait "$running" || true
  if $trace; then
    mkdir -p build-bench/traces
    cat "$times" "$home/log-$pace" >"build-bench/traces/capture-$pace.txt"
  fi
  python3 - "$(history_database "$home")" "$times" "$offset" "$copies" "$pace" "$home/log-$pace" <<'PY'
import sqlite3, statistics, sys
database, times, offset, copies, pace = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
made, requested, listed = {}, {}, {}
for line in open(times):
    parts = line.split()
    if len(parts) == 3 and parts[0] in ("copy", "asked", "listed"):
        {"copy": made, "asked": requested, "listed": listed}[parts[0]][parts[1]] = int(parts[2]) / 1e6
def median(values):
    return f"{statistics.median(values):.1f} ms" if values else "-"
connection = sqlite3.connect(database)
rows = connection.execute("SELECT title, firstCopiedAt FROM HistoryItem").fetchall()
delays = [(at - offset) * 1000 - made[title[6:]] for title, at in rows if title.startswith("burst ") and title[6:] in made]
first = [requested[i] - made[i] for i in requested if i in made]
html = connection.execute("SELECT COUNT(DISTINCT item) FROM HistoryItemContent WHERE type = 'public.html'").fetchone()[0]
print(f"pace {pace} ms: kept {len(delays)} of {copies}{f' ({html} with their HTML)' if html else ''}, "
      f"median copy to first data request {median(first)}, to stored {median(delays)}")
kept_numbers = {title[6:] for title, _ in rows if title.startswith("burst ")}
missing = sorted((int(n) for n in made if n not in kept_numbers))
if 0 < len(missing) <= 20:
    print(f"  lost: copies {', '.join(map(str, missing))}")

# The trace: each step's time after the step before it, for the copies that
# went the whole way. Reading steps carry the change's server time, the later
# ones the snapshot's number; both run in the order of the copies.
steps = [line.split(": ", 1)[1].split() for line in open(sys.argv[6]) if line.startswith("com.norvell.Pastiva.capture: ")]
if steps:
    chains, current, queued = [], None, {}
    copies_at = sorted(made.values())
    for fields in steps:
        at, name = int(fields[0]) / 1e3, " ".join(fields[1:-1])
        if name == "change seen":
            current = {"copied": max([c for c in copies_at if c <= at], default=at), name: at}
            chains.append(current)
        elif name in ("queued", "taken", "stored"):
            queued.setdefault(fields[-1], {})[name] = at
        elif current is not None and name not in current:
            current[name] = at
    read = [c for c in chains if "read" in c]
    for chain, later in zip(read, [queued[k] for k in sorted(queued, key=int)]):
        chain.update(later)
    order = ["copied", "change seen", "targets requested", "front application known", "targets answered",
             "data requested", "read", "queued", "taken", "stored"]
    after = {}
    for chain in read:
        steps_in_time = sorted(chain.items(), key=lambda step: step[1])
        for (_, before), (step, at) in zip(steps_in_time, steps_in_time[1:]):
            after.setdefault(step, []).append(at - before)
    lost = {}
    for fields in steps:
        if fields[1] == "replaced":
            lost[" ".join(fields[1:-1])] = lost.get(" ".join(fields[1:-1]), 0) + 1
    print(f"  changes seen {len(chains)}, read {len(read)}, stored {sum('stored' in q for q in queued.values())}; "
          + ", ".join(f"{name} {n}" for name, n in sorted(lost.items())))
    print("  step (median after the step before, ms):")
    for step in order[1:]:
        if step in after:
            print(f"    {step:<26} {median(after[step])}  ({len(after[step])} copies)")

    # Where each lost copy's time went, until its owner was gone with the
    # next copy. Every copy is one change, seen in order. "owner asked" is
    # when the owner got our TARGETS request (X11 only).
    kept = {title[6:] for title, _ in rows if title.startswith("burst ")}
    # Each step, named by what its time was spent on (Wayland has no TARGETS).
    segments = [("copied", None), ("change seen", "to us"), ("targets requested", "ours"),
                ("owner asked", "to the owner"), ("targets answered", "back to us"), ("data requested", "ours")]
    largest = {}
    numbered = sorted(made, key=lambda copy: made[copy])
    for copy, chain in zip(numbered, chains):
        if copy in kept:
            continue
        times = dict(chain, copied=made[copy])
        if copy in listed:
            times["owner asked"] = listed[copy]
        following = numbered.index(copy) + 1
        gone = made[numbered[following]] - made[copy] if following < len(numbered) else None
        present = [(step, name) for step, name in segments if step in times]
        parts = [(name, times[step] - times[before]) for (before, _), (step, name) in zip(present, present[1:])]
        if not parts:
            continue
        print(f"  lost copy {copy}: next copy after {gone:.1f} ms;" if gone is not None else f"  lost copy {copy}:",
              ", ".join(f"{name} {value:.1f}" for name, value in parts))
        name = max(parts, key=lambda part: part[1])[0]
        largest[name] = largest.get(name, 0) + 1
    if largest:
        print("  lost copies by their longest step: " + ", ".join(f"{n} {c}" for n, c in sorted(largest.items())))
PY
done
