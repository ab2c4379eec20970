#!/bin/sh
# Runs a private headless GNOME Shell (Wayland, with Xwayland) in FOLDER
# until the Shell is sent SIGTERM; for tests and benchmarks.
#
#   session.sh FOLDER [EXTENSION_FOLDER...]
#
# FOLDER (made by the caller, owned by the user this runs as) gets home/,
# runtime/ (XDG_RUNTIME_DIR, 0700), shell.log, and once the Shell runs:
# shell.pid (the Shell's own process, the one to stop) and session-bus (the
# session bus's address). The test bed extension beside this script and every
# EXTENSION_FOLDER (with its metadata.json) are installed for the user and
# enabled at start. The Xwayland display is named in shell.log ("Using public
# X11 display :N"), its cookie in runtime/.mutter-Xwaylandauth.*.
#
# The session bus also lets root in, so that tests running as root can talk
# to a Shell they run as an unprivileged user.
set -eu

folder=$1
shift
here=$(dirname "$(readlink -f "$0")")

export HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
export GSETTINGS_BACKEND=dconf NO_AT_BRIDGE=1
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$HOME" "$XDG_RUNTIME_DIR"

uuids=""
for extension in "$here/test-bed" "$@"; do
  uuid=$(sed -n 's/.*"uuid" *: *"\([^"]*\)".*/\1/p' "$extension/metadata.json")
  [ -n "$uuid" ] || { echo "no uuid in $extension/metadata.json" >&2; exit 2; }
  target="$XDG_DATA_HOME/gnome-shell/extensions/$uuid"
  mkdir -p "$target"
  cp -R "$extension/." "$target/"
  uuids="$uuids${uuids:+, }'$uuid'"
done

cat > "$folder/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
CONF

# Without a system bus the Shell aborts; one with nothing on it will do.
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --nofork \
  --address="unix:path=$XDG_RUNTIME_DIR/system-bus" 2>/dev/null &
system_bus=$!
trap 'kill $system_bus 2>/dev/null || true' EXIT
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system-bus"

dbus-run-session --config-file="$folder/session.conf" -- sh -c '
  folder=$1 uuids=$2
  gsettings set org.gnome.shell enabled-extensions "[$uuids]"
  # The first start of a version shows a welcome dialog that takes the focus.
  gsettings set org.gnome.shell welcome-dialog-last-shown-version "999"
  printf "%s\n" "$DBUS_SESSION_BUS_ADDRESS" > "$folder/session-bus"
  echo $$ > "$folder/shell.pid"
  exec gnome-shell --headless --wayland --virtual-monitor 1280x800 --wayland-display=wayland-gnome
' session "$folder" "$uuids" >"$folder/shell.log" 2>&1 &
session=$!

# SIGTERM to this script ends the Shell alone, which ends its session; the
# rest of the session goes with the session bus.
stop() {
  [ -s "$folder/shell.pid" ] && kill -TERM "$(cat "$folder/shell.pid")" 2>/dev/null || kill -TERM $session 2>/dev/null || true
}
trap stop TERM INT HUP
status=0
wait $session || status=$?
# A trapped signal interrupts the first wait; the second waits for the end.
wait $session 2>/dev/null || true
exit $status
