#!/usr/bin/env bash
# The GNOME Shell's memory with and without Pastiva's extension: a private
# headless Shell (tests/support/gnome-shell), once without and once with this
# build's extension enabled, Pastiva running in it, and COPIES copies from a
# GTK 4 program on Wayland, 10 ms apart. Reports the Shell's resident memory
# before and after the copies; the extension holds none of their bytes, so it
# should add no growth of its own.
#
#   bench/gnome-shell-memory.sh [COPIES]      (default 1000)
#
# Builds what it needs in build-bench (release, no sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
copies=${1:-1000}
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
cmake --build "$build" --target pastiva pastiva_gnome_shell_gnome-shell-extension >/dev/null
extension="$build/data/gnome-shell-extension/gnome-shell-extension/pastiva@norvell.com"

. bench/private-display.sh
home=$(mktemp -d)
gnome="" running="" copier=""
trap '[ -z "$running" ] || stop_pastiva; stop_private_gnome; rm -rf "$home"' EXIT
program="$PWD/$build/src/app/pastiva"

# The Shell's JavaScript heap collected first, so that the figures compare
# what is kept, not what waits for the collector.
collect_garbage() {
  test_bed Eval "\"imports.system.gc(); true\"" >/dev/null
  sleep 1
}

echo "GNOME Shell $(gnome-shell --version | grep -o '[0-9.]*$'), $(nproc) cores, $copies copies 10 ms apart"
for with in without with; do
  rm -rf "${home:?}"/* "$home"/.[!.]* 2>/dev/null || true
  if [ "$with" = with ]; then start_private_gnome "$extension"; else start_private_gnome; fi
  pastiva_of_the_shell "$program" "$home"
  use_private_home "$pastiva" "$home"
  start_pastiva
  "$pastiva" defaults write historySize 999 >/dev/null
  # 1: enabled (ExtensionState.ENABLED).
  state=$(test_bed Eval "\"Main.extensionManager.lookup('pastiva@norvell.com')?.state ?? 'absent'\"" | grep -o "'[^']*'")
  # Its icon shows once it serves Pastiva.
  sleep 2
  state+=", icon in the top bar: $(test_bed Eval "\"Main.panel.statusArea['pastiva@norvell.com']?.visible ?? false\"" |
    grep -o "'[^']*'")"
  sleep 2
  collect_garbage
  before=$(gnome_shell_memory)
  start_gtk_copier "$home/copies" --burst "$copies" --interval-ms 10 "text/plain;charset=utf-8" "memory "
  wait_until 300 "$copier" "the copier did not make its copies" grep -qs "^copy $((copies - 1)) " "$home/copies"
  sleep 2
  kill "$copier"; wait "$copier" || true
  sleep 1
  collect_garbage
  after=$(gnome_shell_memory)
  kept=$(sqlite3 "$(history_database "$home")" "SELECT count(*) FROM HistoryItem WHERE title LIKE 'memory %'")
  echo "$with the extension (its state: $state): the Shell $((before / 1024)) MiB before, $((after / 1024)) MiB after" \
    "($(printf '%+d' $(((after - before) / 1024))) MiB); Pastiva kept $kept of the copies (its history holds 999)"
  stop_pastiva
  stop_private_gnome
done
