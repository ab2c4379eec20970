#!/bin/sh
# Runs a private headless KWin (Wayland, no Xwayland) in FOLDER until it is
# sent SIGTERM; for tests and benchmarks.
#
#   session.sh FOLDER
#
# FOLDER (made by the caller, owned by the user this runs as) gets home/,
# runtime/ (XDG_RUNTIME_DIR, 0700, with the socket wayland-kde), kwin.log and
# session-bus (the session bus's address) once the bus runs. The desktop's
# portal and its KDE backend start on demand on that bus. The session bus
# also lets root in, so that tests running as root can talk to a KWin they
# run as an unprivileged user.
set -eu

folder=$1

export HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
export QT_QPA_PLATFORM=wayland NO_AT_BRIDGE=1
# Known before KWin makes it: the services the session bus starts on demand
# (the portal and its KDE backend) inherit the bus's environment, and reach
# KWin only through it.
export WAYLAND_DISPLAY=wayland-kde
unset DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$HOME" "$XDG_RUNTIME_DIR"

# Debian's binary carries a file capability, which a container may forbid
# (it then refuses to start); a plain copy has none and runs anywhere.
kwin="$folder/kwin_wayland"
cp /usr/bin/kwin_wayland "$kwin"

cat > "$folder/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
CONF

dbus-run-session --config-file="$folder/session.conf" -- sh -c '
  folder=$1 kwin=$2
  printf "%s\n" "$DBUS_SESSION_BUS_ADDRESS" > "$folder/session-bus"
  echo $$ > "$folder/kwin.pid"
  exec "$kwin" --virtual --socket wayland-kde --width 1280 --height 800 --no-lockscreen
' session "$folder" "$kwin" >"$folder/kwin.log" 2>&1 &
session=$!

stop() {
  [ -s "$folder/kwin.pid" ] && kill -TERM "$(cat "$folder/kwin.pid")" 2>/dev/null || kill -TERM $session 2>/dev/null || true
}
trap stop TERM INT HUP
status=0
wait $session || status=$?
wait $session 2>/dev/null || true
exit $status
