# Sourced by the benchmark scripts: a loaded machine is one busy process per
# core, at the same priority as everything else. start_machine_load starts
# them, stop_machine_load ends them (the callers' exit traps call it too).
machine_load=()

start_machine_load() {
  local _
  for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    machine_load+=($!)
  done
}

stop_machine_load() {
  [ ${#machine_load[@]} -eq 0 ] || kill "${machine_load[@]}" 2>/dev/null || true
  machine_load=()
}
