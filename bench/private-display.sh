# Sourced by the benchmark scripts.

# Points HOME and the XDG folders into FOLDER and makes PASTIVA quiet there:
# no notification alerts or sounds, no info log.
use_private_home() { # PASTIVA FOLDER
  export HOME="$2" XDG_CONFIG_HOME="$2/config" XDG_DATA_HOME="$2/data" XDG_CACHE_HOME="$2/cache"
  export QT_LOGGING_RULES="com.norvell.Pastiva.info=false"
  "$1" defaults write notificationAlerts false >/dev/null
  "$1" defaults write notificationSounds false >/dev/null
}

# Where the program keeps its history under a home made by use_private_home.
history_database() { # FOLDER
  echo "$1/data/Dunmarra/Storage.sqlite"
}

# COUNT distinct one-line texts of everyday lengths into FILE, the same for
# every run and peer: mostly a few words or a line, some paragraphs, a few of
# a page.
write_everyday_texts() { # FILE COUNT
  python3 - "$1" "$2" <<'PY'
import random, sys
words = ("copy paste the a of to and in is it for on with as at by from this that note meeting draft "
         "invoice address street https://example.org/item?id= password token return value function "
         "error build release Tuesday 2026-12-20 +44 20 7946 0000 name@example.org").split()
random.seed(42)
with open(sys.argv[1], "w") as out:
    for n in range(int(sys.argv[2])):
        length = random.choice([1, 1, 2, 3, 4, 6, 9, 14, 25, 60, 150, 400])
        out.write(" ".join(random.choice(words) for _ in range(length)) + f" #{n}\n")
PY
}

# Runs CONDITION every tenth of a second until it succeeds. After SECONDS, or
# at once when the process PID (0: none) is gone, it says on the terminal
# that WHAT did not happen and fails: a program that hangs or dies at start
# ends the benchmark with a reason instead of holding it for good.
wait_until() { # SECONDS PID WHAT CONDITION...
  local limit=$1 pid=$2 what=$3
  shift 3
  local deadline=$((SECONDS + limit))
  until "$@"; do
    if [ "$pid" != 0 ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "$(basename "$0"): $what: it ended" >&2
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "$(basename "$0"): $what: not within $limit s" >&2
      return 1
    fi
    sleep 0.1
  done
}

answers_list() { "$pastiva" list >/dev/null 2>&1; }

# Starts $pastiva and waits until it answers `list`; sets $running. What it
# says on stderr goes to the private home, and its last lines to the terminal
# when it did not come up.
start_pastiva() {
  local log="$HOME/pastiva-stderr.log"
  "$pastiva" 2>>"$log" &
  running=$!
  wait_until 60 "$running" "Pastiva did not answer \`list\`" answers_list || { tail -n 5 "$log" >&2; return 1; }
}

stop_pastiva() {
  kill "$running"
  wait "$running" || true
  running=
}

# Starts Xvfb on a display number it picks itself (it tells it on the
# descriptor we give it) and points DISPLAY at it. Sets $xvfb to its process
# id; the caller ends it.
start_private_display() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb=$!
  wait_until 30 "$xvfb" "Xvfb did not tell its display" test -s "$display_file" || { rm -f "$display_file"; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$display_file")"
  rm -f "$display_file"
}

# Starts a window manager (openbox) and an active window of another program on
# the private display, so each copy's front application is looked up as on a
# desktop. BUILD has tests/helpers/test_window; FOLDER takes their files. Adds
# their process ids to $desktop; the caller ends them.
start_private_desktop() { # BUILD FOLDER
  local build=$1 folder=$2
  HOME="$folder" openbox --sm-disable >/dev/null 2>&1 &
  local openbox=$!
  desktop+=" $openbox"
  wait_until 30 "$openbox" "openbox did not manage the display" manages_display
  # Its input stays open, and the window with it, until the caller ends.
  mkfifo "$folder/window-input"
  "$build/tests/helpers/test_window" --class editor Editor <"$folder/window-input" >"$folder/window" &
  local window=$!
  desktop+=" $window"
  exec {desktop_input}>"$folder/window-input"
  wait_until 30 "$window" "the test window did not show" test -s "$folder/window"
  wait_until 30 "$window" "the test window did not become active" activates "$(head -n 1 "$folder/window")"
}

manages_display() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }

# Whether WINDOW is active, asking for it when not.
activates() { # WINDOW
  [[ "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null)" == *"# 0x"[1-9a-f]* ]] && return
  xdotool windowactivate "$1" 2>/dev/null || true
  return 1
}

# Starts a headless sway in a runtime folder of its own ($sway_runtime) and
# points WAYLAND_DISPLAY at its socket, with no X display. As root, sway runs
# as the user nobody (it refuses root). Sets $sway to its process id; the
# caller ends it and removes the folder.
start_private_sway() {
  local socket as_user=()
  sway_runtime=$(mktemp -d /tmp/pastiva-sway-XXXXXX)
  printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$sway_runtime/config"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$sway_runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  env -i PATH=/usr/bin:/bin HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$sway_runtime/config" >/dev/null 2>&1 &
  sway=$!
  wait_until 30 "$sway" "sway did not open its socket" has_wayland_socket "$sway_runtime" >/dev/null || return 1
  socket=$(has_wayland_socket "$sway_runtime")
  export WAYLAND_DISPLAY="$socket"
  unset DISPLAY
}

# Starts a private headless KWin (tests/support/kwin/session.sh) in a folder
# of its own ($kwin_folder), as the user nobody when root, and points
# WAYLAND_DISPLAY and DBUS_SESSION_BUS_ADDRESS at it, with no X display. Sets
# $kwin to the session script's process id; stop_private_kwin ends it.
start_private_kwin() {
  local as_user=()
  kwin_folder=$(mktemp -d /tmp/pastiva-kwin-XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$kwin_folder"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "${as_user[@]}" sh tests/support/kwin/session.sh "$kwin_folder" \
    >/dev/null 2>&1 &
  kwin=$!
  wait_until 60 "$kwin" "KWin did not come up" kwin_ready || { tail -n 5 "$kwin_folder/kwin.log" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$kwin_folder/session-bus")
  export WAYLAND_DISPLAY="$kwin_folder/runtime/wayland-kde" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
  unset DISPLAY
}

# Whether the KWin of $kwin_folder has its socket and its shortcut service.
kwin_ready() {
  [ -S "$kwin_folder/runtime/wayland-kde" ] && [ -s "$kwin_folder/session-bus" ] &&
    DBUS_SESSION_BUS_ADDRESS=$(cat "$kwin_folder/session-bus") \
      dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
      org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}

stop_private_kwin() {
  [ -n "${kwin:-}" ] || return 0
  kill "$kwin" 2>/dev/null || true
  wait "$kwin" 2>/dev/null || true
  rm -rf "$kwin_folder"
  kwin=
}

# Prints the Wayland socket in FOLDER, failing when there is none yet.
has_wayland_socket() { # FOLDER
  local socket
  socket=$(find "$1" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
  [ -n "$socket" ] && echo "$socket"
}

# Starts a private headless GNOME Shell on Wayland with Xwayland
# (tests/support/gnome-shell/session.sh, with its test bed extension and the
# EXTENSION folders given) in a folder of its own ($gnome_folder), as the user
# nobody when root, and points WAYLAND_DISPLAY, DISPLAY, XAUTHORITY and
# DBUS_SESSION_BUS_ADDRESS at it. Sets $gnome to the session script's process
# id: SIGTERM to it ends the Shell; the caller waits for it and removes the
# folder.
start_private_gnome() { # [EXTENSION...]
  local as_user=()
  gnome_folder=$(mktemp -d /tmp/pastiva-gnome-XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$gnome_folder"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "${as_user[@]}" sh tests/support/gnome-shell/session.sh "$gnome_folder" "$@" \
    >/dev/null 2>&1 &
  gnome=$!
  wait_until 90 "$gnome" "GNOME Shell did not come up" gnome_ready || { tail -n 5 "$gnome_folder/shell.log" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$gnome_folder/session-bus")
  export WAYLAND_DISPLAY="$gnome_folder/runtime/wayland-gnome" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
  export DISPLAY XAUTHORITY
  DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$gnome_folder/shell.log" | grep -o ':[0-9]*$')
  XAUTHORITY=$(ls "$gnome_folder"/runtime/.mutter-Xwaylandauth.*)
  # GTK on Wayland wants a runtime folder of its own user.
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR}" ]; then
    export XDG_RUNTIME_DIR="$gnome_folder/caller-runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
}

# Whether the Shell of $gnome_folder runs with its test bed ready.
gnome_ready() {
  [ -s "$gnome_folder/session-bus" ] && grep -qs 'Using public X11 display' "$gnome_folder/shell.log" &&
    DBUS_SESSION_BUS_ADDRESS=$(cat "$gnome_folder/session-bus") test_bed Ready 2>/dev/null | grep -q true
}

# Calls METHOD of the Shell's test bed with ARGUMENTS (gdbus syntax).
test_bed() { # METHOD [ARGUMENT...]
  local method=$1
  shift
  gdbus call --session --dest com.norvell.Pastiva.TestBed --object-path /com/norvell/Pastiva/TestBed \
    --method "com.norvell.Pastiva.TestBed.$method" "$@"
}

stop_private_gnome() {
  [ -n "${gnome:-}" ] || return 0
  kill "$gnome" 2>/dev/null || true
  wait "$gnome" 2>/dev/null || true
  # The session's services end on their own once its bus is gone, and one of
  # them may make its runtime folder again meanwhile.
  local attempt
  for attempt in 1 2 3 4; do
    rm -rf "$gnome_folder"
    sleep 0.3
    [ -e "$gnome_folder" ] || break
  done
  gnome=
}

# Sets $pastiva to a command running PROGRAM as the user of the private GNOME
# Shell, with FOLDER (its home) handed to that user: Pastiva's extension serves
# only a program of its own user.
pastiva_of_the_shell() { # PROGRAM FOLDER
  pastiva="$2/pastiva"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$2"
    printf '#!/bin/sh\nXDG_RUNTIME_DIR=%s exec setpriv --reuid=nobody --regid=nogroup --clear-groups %s "$@"\n' \
      "$gnome_folder/runtime" "$1" >"$pastiva"
  else
    printf '#!/bin/sh\nexec %s "$@"\n' "$1" >"$pastiva"
  fi
  chmod +x "$pastiva"
}

# The Shell's resident memory in KiB.
gnome_shell_memory() {
  awk '/^VmRSS/ { print $2 }' "/proc/$(cat "$gnome_folder/shell.pid")/status"
}

# Runs tests/helpers/gtk_copy.py in the private GNOME Shell with ARGUMENTS, its
# output into FILE, and presses Ctrl+C in its window once it has the focus:
# then it copies. Sets $copier to its process id; it serves its last copy until
# the caller ends it.
start_gtk_copier() { # FILE ARGUMENT...
  local file=$1
  shift
  GDK_BACKEND=wayland tests/helpers/gtk_copy.py --stay "$@" >"$file" 2>/dev/null </dev/null &
  copier=$!
  wait_until 30 "$copier" "the GTK program got no focus" grep -qs '^focused' "$file"
  test_bed PressChord "['Control_L', 'c']" >/dev/null
}
