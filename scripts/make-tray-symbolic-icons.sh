#!/usr/bin/env bash
# The tray icon's symbolic images for the icon theme, traced from the very
# drawings the program paints, recording and paused:
#   data/icons/tray/com.norvell.Pastiva-tray-ICON[-paused]-symbolic.svg
# A StatusNotifierItem host draws them in its panel's text colour. They are
# filled shapes only: GTK recolours a symbolic icon by overriding its fill,
# which would fill a stroked line. Run after changing an image under
# src/app/tray/icons or the paused look, and commit the result.
#
#   scripts/make-tray-symbolic-icons.sh [BUILD_DIR]   (default build-test)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build-test}
cmake --build "$build" --target tray_icon_sheet >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p data/icons/tray
for icon in pastiva clipboard scissors paperclip; do
  for look in normal paused; do
    suffix=""
    if [ $look = paused ]; then suffix=-paused; fi
    name=com.norvell.Pastiva-tray-$icon$suffix-symbolic
    QT_QPA_PLATFORM=offscreen "$build/tests/helpers/tray_icon_sheet" --glyph $icon $look "$work/$name.pgm"
    potrace --svg --flat --blacklevel 0.5 --turdsize 8 --width 16pt --height 16pt -o "$work/$name.svg" "$work/$name.pgm"
    # Plain pixels for sizes, the text colour for KDE's icon loader, and one
    # path that GTK and KDE both recolour.
    sed -e 's/\([0-9.]*\)pt"/\1"/g' \
        -e '/<metadata>/,/<\/metadata>/d' \
        -e 's/fill="#000000"/fill="currentColor" class="ColorScheme-Text"/' \
        -e 's|<svg |<svg style="color:#2e3436" |' \
        "$work/$name.svg" > "data/icons/tray/$name.svg"
  done
done
ls data/icons/tray
