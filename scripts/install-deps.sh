#!/usr/bin/env bash
# Installs every Debian package Pastiva needs to build, run and test.
# Packages already present are skipped, so a second run only checks.
#
#   scripts/install-deps.sh [--peers]    (--peers: also the clipboard managers
#                                         bench/peers.sh compares with; never
#                                         needed by the build or the tests)
set -euo pipefail

packages=(
  # packaging: make deb, and the checks of the package, the desktop entry and
  # the AppStream metainfo
  lintian desktop-file-utils appstream
  # build
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools libgl-dev
  libsqlite3-dev libicu-dev
  libtesseract-dev tesseract-ocr-eng
  libxkbcommon-dev libxkbcommon-x11-dev xkb-data
  libxcb1-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-xkb-dev libxcb-res0-dev
  libcanberra-dev
  libsecret-1-dev # the history's key in the desktop's keyring
  libsodium-dev # sealing the history's contents and titles
  qt6-svg-dev
  libwayland-dev
  libglib2.0-bin # glib-compile-schemas, for the GNOME Shell extension's settings
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-xkb-utils fonts-dejavu-core xclip xdotool openbox dbus dbus-x11 dunst sqlite3 xdg-user-dirs
  systemd # busctl, which dunstctl runs to read the notification history
  qt6-qpa-plugins
  trayer
  tint2 # an XEmbed tray of its own colours, dark or light, for the tray icon's look
  xfce4-panel xfconf # a StatusNotifierItem host in its GTK theme's colours
  potrace # traces the tray icon's drawings into symbolic images (scripts/make-tray-symbolic-icons.sh)
  x11-utils # xprop and xwininfo, with which the tray tests look at the X server
  tk # tclsh with Tk: a program that asks the clipboard only for X11's older text targets
  picom # a compositing manager started and stopped under the running popup
  sway wl-clipboard
  libglib2.0-dev-bin # the GNOME Shell extension's wrappers under gjs (with gjs and gnome-shell below)
  gnome-keyring # a real Secret Service for the key store's tests
  xterm # the terminal that pastes only the primary selection
  # the accessibility bus (at-spi-bus-launcher) and the screen reader's view
  # of the popup read through it
  at-spi2-core python3-pyatspi
  # the headless GNOME Shell of the GNOME tests (tests/support/gnome-shell),
  # and a GTK 4 program copying there
  gnome-shell mutter xwayland gjs libglib2.0-bin python3-gi gir1.2-gtk-4.0
  # the headless KWin of the KDE benchmarks and tests (tests/support/kwin)
  kwin-wayland
  pass gnupg # a password manager that takes its copy back: pass -c with a throwaway key
  # run: the SVG icon engine, for applications whose theme icons are SVG only
  libqt6svg6
  # run: Qt's Wayland platform, for our windows under a Wayland session
  qt6-wayland
)

# The list alone, for scripts/check-deps.sh.
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

peers=(
  copyq copyq-plugins # copyq-plugins: its image, notes and other item kinds, which Debian recommends
)
if [ "${1:-}" = --peers ]; then
  packages+=("${peers[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  # Pending triggers (another installation is running) leave it configured.
  case "$status" in
    installed | triggers-awaited | triggers-pending) ;;
    *) missing+=("$package") ;;
  esac
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
