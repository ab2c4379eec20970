# Sourced by the benchmark scripts: starts Xvfb on a display number it picks
# itself (it tells it on the descriptor we give it) and points DISPLAY at it.
# Sets $xvfb to its process id; the caller ends it.
start_private_display() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(tr -d '\n' <"$display_file")"
  rm -f "$display_file"
}
