#!/bin/sh
# Installs the GNOME Shell extension of a build for the current user, naming
# that build's program (what `make run` runs), where GNOME Shell finds it:
#
#   scripts/install-gnome-shell-extension.sh BUILD_DIR
#
# Does nothing where GNOME Shell is not installed. A system-wide copy (from
# the package) is shadowed by this one while it is there: the extension
# serves only the program its metadata names.
set -eu
build=$1
uuid=pastiva@norvell.com
command -v gnome-shell >/dev/null 2>&1 || exit 0
source="$build/data/gnome-shell-extension/gnome-shell-extension/$uuid"
[ -f "$source/metadata.json" ] || { echo "No GNOME Shell extension in $build" >&2; exit 1; }
target="${XDG_DATA_HOME:-$HOME/.local/share}/gnome-shell/extensions/$uuid"
mkdir -p "$target"
cp -R "$source/." "$target/"
echo "GNOME Shell extension installed in $target"
case ":${XDG_CURRENT_DESKTOP:-}:" in
  *:GNOME:*)
    if ! gnome-extensions info "$uuid" >/dev/null 2>&1; then
      echo "GNOME Shell finds a new extension at the next login; then: gnome-extensions enable $uuid"
    elif ! gnome-extensions info "$uuid" 2>/dev/null | grep -q "State: ENABLED"; then
      echo "Enable it with: gnome-extensions enable $uuid"
    fi
    ;;
esac
