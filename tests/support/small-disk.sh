#!/bin/sh
# small-disk.sh PROGRAM [ARGUMENT...]: runs a test program with a file system
# of its own that fills up for real, a 4 MiB tmpfs whose path is in
# PASTIVA_SMALL_DISK. It is mounted in a user and mount namespace of its own,
# which needs no privileges; where the kernel refuses those, the program runs
# without it (its tests that need the disk skip).
set -eu
disk=$(mktemp -d "${TMPDIR:-/tmp}/pastiva-small-disk.XXXXXX")
trap 'rmdir "$disk"' EXIT
if unshare --user --map-root-user --mount true 2>/dev/null; then
  unshare --user --map-root-user --mount sh -c \
    'mount -t tmpfs -o size=4m,mode=0700 pastiva-small-disk "$0" && PASTIVA_SMALL_DISK="$0" exec "$@"' "$disk" "$@"
else
  "$@"
fi
