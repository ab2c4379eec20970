#!/usr/bin/env bash
# Runs the README's two commands, and `make deb` with the checks of the
# package, on a machine that has never seen the project:
# a minimal Debian 12 made with debootstrap, a fresh clone of the current
# commit, a user with sudo. A package missing from scripts/install-deps.sh makes
# the build or a test fail here even when the developer's machine has it.
#
#   scripts/fresh-machine-check.sh [--keep] [--base TARBALL]
#
#   --keep          leave the machine's folder for a look afterwards
#   --base TARBALL  unpack the minimal system from TARBALL instead of running
#                   debootstrap; made from the first run when it does not exist
#
# Needs root, debootstrap, ip (iproute2) and the network to the Debian mirror.
# The tests run without a network (unshare -n, loopback only), so their X
# servers and buses are their own.
# All mounts live in a private mount namespace: they end with the script, on
# every path out of it, and the folder is removed only once none is left.
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
keep=false
base=""
inside_namespace=false
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=true ;;
    --base) base=$(realpath -m "$2"); shift ;;
    --inside) inside_namespace=true; shift; break ;;
    *) echo "usage: $0 [--keep] [--base TARBALL]" >&2; exit 2 ;;
  esac
  shift
done

step() { printf '\n=== %s (%ds)\n' "$*" "$SECONDS"; }

# The mirror this machine's own apt uses.
mirror() {
  awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null ||
    echo http://deb.debian.org/debian
}

# Processes whose root is inside the machine, by process id.
processes_inside() {
  local root=$1 link
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && basename "$(dirname "$link")"
  done
  return 0
}

mounted_below() { awk -v root="$1" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo; }

# Global: the exit trap runs after the function's locals are gone.
root=""
mounts=()

inside() {
  root=$1
  local base=$2
  unmount_all() {
    local pid i
    for pid in $(processes_inside "$root"); do kill -KILL "$pid" 2>/dev/null || true; done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
      umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
    done
    mounts=()
  }
  trap unmount_all EXIT
  trap 'exit 130' INT TERM HUP
  mount_at() { mount "$@"; mounts+=("${*: -1}"); }

  if [ -n "$base" ] && [ -f "$base" ]; then
    step "Unpacking the minimal Debian 12 from $base"
    tar -C "$root" -xzf "$base"
  else
    step "Making a minimal Debian 12 from $(mirror)"
    debootstrap --variant=minbase --include=git,make,sudo,ca-certificates bookworm "$root" "$(mirror)" \
      >"$root.debootstrap.log" 2>&1 || { tail -n 30 "$root.debootstrap.log"; exit 1; }
    rm -f "$root.debootstrap.log"
    if [ -n "$base" ]; then tar -C "$root" -czf "$base" .; fi
  fi

  # The same package sources as this machine; no service starts inside.
  rm -f "$root/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  cp /etc/resolv.conf /etc/hosts /etc/hostname "$root/etc/"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"

  mount_at -t proc proc "$root/proc"
  mount_at -t sysfs sysfs "$root/sys"
  mount_at --bind /dev "$root/dev"
  mount_at --bind /dev/pts "$root/dev/pts"
  mount_at -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

  step "A user with sudo, and a clone of $(git -C "$repo" rev-parse --short HEAD)"
  chroot "$root" useradd --create-home --shell /bin/bash builder
  echo 'builder ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/builder"
  chmod 440 "$root/etc/sudoers.d/builder"
  git clone --quiet --no-hardlinks "$repo" "$root/home/builder/pastiva"
  git -C "$root/home/builder/pastiva" checkout --quiet --detach "$(git -C "$repo" rev-parse HEAD)"
  chroot "$root" chown -R builder:builder /home/builder/pastiva

  # as_builder [offline] COMMAND: runs COMMAND in the clone as the user.
  as_builder() {
    local net=()
    # Offline is a network namespace of its own with only the loopback up,
    # as on a machine without a network.
    if [ "$1" = offline ]; then net=(unshare -n -- sh -c 'ip link set lo up && exec "$@"' offline); shift; fi
    "${net[@]}" chroot "$root" /usr/sbin/runuser -u builder -- env -i HOME=/home/builder USER=builder LANG=C.UTF-8 \
      PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin bash -c "cd ~/pastiva && $1"
  }

  # Both commands install what is missing first; the rest runs offline.
  step "make deps (with the network)"
  as_builder 'make deps' >"$root/deps.log" 2>&1 || { tail -n 40 "$root/deps.log"; exit 1; }
  grep -m1 '^Installing:' "$root/deps.log" || true
  step "make test (without a network)"
  as_builder offline 'make test'
  step "make run (without a network, on Xvfb): starts, answers 'pastiva list', stops on SIGTERM"
  run_check >"$root/home/builder/run-check.sh"
  as_builder offline 'bash ~/run-check.sh'
  step "make deb and the checks of the package (without a network)"
  as_builder offline 'scripts/check-package.sh'

  step "All passed"
}

# Starts `make run` on a private X server and session bus, waits until the
# program answers its command line, then ends it.
run_check() {
  cat <<'EOF'
set -u
dbus-run-session -- xvfb-run -a bash -c '
  setsid make run >make-run.log 2>&1 & run=$!
  answered=false
  for _ in $(seq 1 3000); do
    kill -0 $run 2>/dev/null || break
    if [ -x build/src/app/pastiva ] && build/src/app/pastiva list >/dev/null 2>&1; then answered=true; break; fi
    sleep 0.2
  done
  kill -TERM -- -$run 2>/dev/null || true
  wait $run || true
  tail -n 20 make-run.log
  $answered || { echo "make run: Pastiva did not answer pastiva list" >&2; exit 1; }
  for _ in $(seq 1 150); do
    build/src/app/pastiva list >/dev/null 2>&1
    [ $? -eq 3 ] && exit 0
    sleep 0.2
  done
  echo "make run: Pastiva still answers 30 s after SIGTERM" >&2
  exit 1
'
EOF
}

if $inside_namespace; then
  # Inside the private mount namespace: the machine's folder and the base.
  inside "$1" "$2"
  exit
fi

command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }
root=$(mktemp -d /var/tmp/pastiva-fresh.XXXXXX)
chmod 755 "$root"
status=0
unshare --mount --propagation private -- "$0" --inside "$root" "$base" || status=$?

left=$(mounted_below "$root")
if [ -n "$left" ]; then
  echo "$0: still mounted, $root kept:" >&2
  echo "$left" >&2
elif $keep; then
  echo "The machine is kept in $root"
else
  rm -rf --one-file-system "$root"
fi
printf '\n%s after %d s\n' "$([ $status -eq 0 ] && echo passed || echo FAILED)" "$SECONDS"
exit $status
