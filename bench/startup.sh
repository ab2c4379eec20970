#!/usr/bin/env bash
# Start-up, black-box: on a private Xvfb with openbox, a private session bus
# and an empty history, the time from starting `pastiva` to the first successful answer of
# `pastiva list` from another process polling it; the time one `pastiva list`
# takes against a running Pastiva; and the resident memory of the idle run.
# Prints medians over RUNS starts.
#
#   bench/startup.sh [--loaded] [--trace] [RUNS]      (default: 20 runs, quiet machine)
#
# --loaded keeps one busy process per core running while it measures.
# --trace also prints the median time at which each step of start-up ended,
# from the program's start-up log (com.norvell.Pastiva.startup).
# PASTIVA=path measures that program instead of building one in build-bench
# (release, no sanitizers).
set -euo pipefail

cd "$(dirname "$0")/.."
loaded=no
trace=no
while [ $# -gt 0 ]; do
  case "$1" in
    --loaded) loaded=yes ;;
    --trace) trace=yes ;;
    *) break ;;
  esac
  shift
done
runs=${1:-20}

if [ -z "${PASTIVA:-}" ]; then
  build=build-bench
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=ON >/dev/null
  cmake --build "$build" --target pastiva >/dev/null
  PASTIVA="$build/src/app/pastiva"
fi

home=$(mktemp -d)
busy=()
. bench/private-display.sh
start_private_display
# A window manager, as on a desktop: Qt and the backends read its state at start.
HOME="$home" openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
wait_until 30 "$window_manager" "openbox did not manage the display" manages_display
eval "$(dbus-launch --sh-syntax)"
cleanup() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
  kill "$window_manager" "$xvfb" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export QT_LOGGING_RULES="com.norvell.Pastiva.info=false"
[ "$trace" = no ] || QT_LOGGING_RULES="$QT_LOGGING_RULES;com.norvell.Pastiva.startup.debug=true"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

if [ "$loaded" = yes ]; then
  for _ in $(seq "$(nproc)"); do
    nice -n 0 sh -c 'while :; do :; done' &
    busy+=($!)
  done
fi

python3 - "$PASTIVA" "$runs" "$home" "$loaded" "$trace" <<'PY'
import collections, os, shutil, signal, statistics, subprocess, sys, time

pastiva, runs, home, loaded, trace = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5] == "yes"
quiet = subprocess.DEVNULL

client_cpu = []

def answers():
    client = subprocess.Popen([pastiva, "list"], stdout=quiet, stderr=quiet)
    _, status, usage = os.wait4(client.pid, 0)
    client.returncode = os.waitstatus_to_exitcode(status)
    client_cpu.append((usage.ru_utime + usage.ru_stime) * 1000)
    return client.returncode == 0

# On-CPU time of the threads of a running process, in milliseconds: less
# sensitive than the wall clock to what else the machine is doing. Threads
# that did their part of start-up and ended are not counted.
def cpu_ms(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # ended meanwhile
    return total / 1e6

def rss_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Rss:"):
                return int(line.split()[1])
    return 0

def stop(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=30)

starts, clients, memory, start_cpu, list_cpu = [], [], [], [], []
steps = collections.defaultdict(list)
# On a busy machine the private X server now and then refuses a connection;
# such a run is made again, a few times at most, and counted.
refused = 0

def started():
    while not answers():
        if process.poll() is not None:
            output = open(log, errors="replace").read()
            if "could not connect to display" in output and refused < 5:
                return False
            sys.exit(f"pastiva ended with status {process.returncode} before it answered:\n" + output)
        if time.monotonic() - began > 30:
            sys.exit("pastiva did not answer within 30 s")
    return True

run = 0
while run < runs:
    shutil.rmtree(os.path.join(home, "data"), ignore_errors=True)
    began = time.monotonic()
    began_ms = began * 1000
    log = os.path.join(home, "startup.log")
    with open(log, "w") as stderr:
        process = subprocess.Popen([pastiva], stdout=quiet, stderr=stderr)
    if not started():
        refused += 1
        continue
    run += 1
    starts.append((time.monotonic() - began) * 1000)
    start_cpu.append(cpu_ms(process.pid))
    client_cpu.clear()
    for _ in range(3):
        began = time.monotonic()
        if not answers():
            sys.exit("pastiva list failed against a running pastiva")
        clients.append((time.monotonic() - began) * 1000)
    list_cpu.extend(client_cpu)
    # Idle: whatever start-up left for later has run by now.
    time.sleep(2)
    memory.append(rss_kib(process.pid) / 1024)
    stop(process)
    for line in open(log, errors="replace"):
        words = line.split()
        if len(words) >= 3 and words[0] == "com.norvell.Pastiva.startup:":
            steps[" ".join(words[2:])].append(float(words[1]) - began_ms)

if refused:
    print(f"({refused} runs made again: the X server refused a connection)")
machine = f"{os.cpu_count()} cores, {'loaded: one busy process per core' if loaded == 'yes' else 'quiet'}"
print(f"start to first answer of `pastiva list`, empty history ({runs} runs, {machine}):")
print(f"  median {statistics.median(starts):.1f} ms (min {min(starts):.1f}, max {max(starts):.1f})")
print(f"  CPU time of the program's threads still running then: median {statistics.median(start_cpu):.1f} ms")
print(f"one `pastiva list` against a running Pastiva: median {statistics.median(clients):.1f} ms,"
      f" CPU time {statistics.median(list_cpu):.1f} ms")
if trace:
    print("steps of start-up, ended at (median ms after launch):")
    for step, times in sorted(steps.items(), key=lambda entry: statistics.median(entry[1])):
        print(f"  {statistics.median(times):7.1f}  {step}")
print(f"resident memory of the idle empty run: median {statistics.median(memory):.1f} MB")
PY
