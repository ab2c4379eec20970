#!/usr/bin/env bash
# The README's GNOME picture, made under a private headless GNOME Shell:
#   docs/gnome-popup.png  the popup opened by a click on Pastiva's icon in the
#                         top bar (through Pastiva's GNOME Shell extension)
#
#   scripts/screenshots-gnome.sh
#
# Builds what it needs in build-screenshots (release, no sanitizers), or in
# the build directory named by $BUILD. The Shell refuses to run as root: run
# as root, the Shell and Pastiva run as the user nobody.
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD:-build-screenshots}
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON -DPASTIVA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target pastiva pastiva_gnome_shell_gnome-shell-extension >/dev/null
build=$(readlink -f "$build")
pastiva="$build/src/app/pastiva"
extension="$build/data/gnome-shell-extension/gnome-shell-extension/pastiva@norvell.com"

folder=$(mktemp -d /tmp/pastiva-gnome-shot-XXXXXX)
chmod 755 "$folder"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$folder"
fi
in_folder() { "${as_user[@]}" "$@"; }
in_folder mkdir -p "$folder/session" "$folder/home"
in_folder sh tests/support/gnome-shell/session.sh "$folder/session" "$extension" &
session=$!
pastiva_pid=""
stop() {
  [ -n "$pastiva_pid" ] && kill "$pastiva_pid" 2>/dev/null
  # The Shell's own process; its session ends with it.
  [ -s "$folder/session/shell.pid" ] && kill "$(cat "$folder/session/shell.pid")" 2>/dev/null
  wait "$session" 2>/dev/null
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 1' INT TERM

for _ in $(seq 300); do
  grep -q "public X11 display" "$folder/session/shell.log" 2>/dev/null && [ -s "$folder/session/session-bus" ] && break
  sleep 0.1
done
export DBUS_SESSION_BUS_ADDRESS=$(cat "$folder/session/session-bus")
runtime="$folder/session/runtime"
export WAYLAND_DISPLAY="$runtime/wayland-gnome" XDG_RUNTIME_DIR="$runtime"
export DISPLAY=$(grep -o "public X11 display :[0-9]*" "$folder/session/shell.log" | head -1 | grep -o ":[0-9]*")
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/config" XDG_DATA_HOME="$folder/home/data"
export XDG_CACHE_HOME="$folder/home/cache" XDG_STATE_HOME="$folder/home/state"
export QT_LOGGING_RULES="com.norvell.Pastiva.info=false"
unset QT_QPA_PLATFORM
evaluate() {
  gdbus call --session --dest com.norvell.Pastiva.TestBed --object-path /com/norvell/Pastiva/TestBed \
    --method com.norvell.Pastiva.TestBed.Eval "$1"
}
logic="imports.ui.main.extensionManager.lookup('pastiva@norvell.com')?.stateObj?._logic"
for _ in $(seq 300); do
  evaluate "String(($logic)?._object !== undefined)" 2>/dev/null | grep -q "'true'" && break
  sleep 0.1
done
export XAUTHORITY=$(ls "$runtime"/.mutter-Xwaylandauth.* | head -1)

in_folder env "XAUTHORITY=$XAUTHORITY" "$pastiva" defaults write notificationAlerts false >/dev/null
in_folder env "XAUTHORITY=$XAUTHORITY" "$pastiva" 2>/dev/null &
pastiva_pid=$!
for _ in $(seq 300); do
  evaluate "String(($logic)._pastiva !== null && imports.ui.main.panel.statusArea['pastiva@norvell.com'] !== undefined)" |
    grep -q "'true'" && break
  sleep 0.1
done
for text in "Meeting notes: Tuesday 10:00, room 4" "https://example.org/invoices/2027-014" \
  "git log --oneline main..HEAD" "Ship the GNOME extension"; do
  # wl-copy stays behind serving its copy, on no output of ours.
  printf '%s' "$text" | in_folder wl-copy --type "text/plain;charset=utf-8" >/dev/null 2>&1
  sleep 0.3
done
sleep 1

# No banner of the Shell's own over the picture; then a click on the icon,
# through a virtual pointer of the Shell's seat.
evaluate "imports.ui.main.messageTray.getSources().forEach(source => source.destroy())" >/dev/null
evaluate "(() => { const {Clutter, GLib} = imports.gi;
  const button = imports.ui.main.panel.statusArea['pastiva@norvell.com'];
  const [x, y] = button.get_transformed_position(); const [width, height] = button.get_transformed_size();
  const pointer = Clutter.get_default_backend().get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
  globalThis.screenshotPointer = pointer;
  const time = GLib.get_monotonic_time();
  pointer.notify_absolute_motion(time, x + width / 2, y + height / 2);
  pointer.notify_button(time + 1000, 1, Clutter.ButtonState.PRESSED);
  pointer.notify_button(time + 2000, 1, Clutter.ButtonState.RELEASED);
  return 'clicked'; })()" >/dev/null
sleep 1.5
shot="$folder/session/gnome-popup.png"
evaluate "(() => { const {Shell, Gio} = imports.gi;
  const stream = Gio.File.new_for_path('$shot').replace(null, false, Gio.FileCreateFlags.NONE, null);
  new Shell.Screenshot().screenshot_area(640, 0, 640, 330, stream, (o, result) => { o.screenshot_area_finish(result); stream.close(null); });
  return 'taken'; })()" >/dev/null
for _ in $(seq 50); do
  [ -s "$shot" ] && break
  sleep 0.1
done
sleep 0.3
cp "$shot" docs/gnome-popup.png
echo "docs/gnome-popup.png"
