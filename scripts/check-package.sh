#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine would take it:
# lintian finds no error, its files unpack where the desktop looks for them,
# they are the files `make install PREFIX=/usr` writes, and it depends on the
# plugins and data the program loads at run time.
set -euo pipefail
cd "$(dirname "$0")/.."

make deb
deb=$(ls pastiva_*.deb)
lintian --fail-on error "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg -x "$deb" "$work/package"
make install PREFIX=/usr DESTDIR="$work/installed" >/dev/null

failures=0
fail() { echo "check-package: $*" >&2; failures=$((failures + 1)); }

listing() { (cd "$1" && find . -type f | sort); }
if ! diff <(listing "$work/package") <(listing "$work/installed") >"$work/diff"; then
  fail "the package and make install differ (< package, > make install):"
  cat "$work/diff" >&2
fi

for file in usr/bin/pastiva usr/share/applications/com.norvell.Pastiva.desktop \
  usr/share/icons/hicolor/scalable/apps/com.norvell.Pastiva.svg \
  usr/share/icons/hicolor/symbolic/apps/com.norvell.Pastiva-symbolic.svg \
  usr/share/icons/hicolor/symbolic/apps/com.norvell.Pastiva-tray-pastiva-symbolic.svg \
  usr/share/icons/hicolor/symbolic/apps/com.norvell.Pastiva-tray-scissors-paused-symbolic.svg \
  usr/share/man/man1/pastiva.1.gz usr/share/bash-completion/completions/pastiva \
  usr/share/doc/pastiva/copyright usr/share/doc/pastiva/changelog.gz \
  usr/share/metainfo/com.norvell.Pastiva.metainfo.xml \
  usr/lib/x86_64-linux-gnu/pastiva/pastiva-desktop.so usr/lib/x86_64-linux-gnu/pastiva/pastiva-ocr \
  usr/lib/x86_64-linux-gnu/pastiva/pastiva-network.so \
  usr/share/gnome-shell/extensions/pastiva@norvell.com/metadata.json \
  usr/share/gnome-shell/extensions/pastiva@norvell.com/schemas/gschemas.compiled; do
  [ -f "$work/package/$file" ] || fail "no /$file in the package"
done
[ -x "$work/package/usr/bin/pastiva" ] || fail "/usr/bin/pastiva is not executable"
dpkg-deb --field "$deb" Recommends | grep -qw fonts-noto-color-emoji ||
  fail "the package does not recommend fonts-noto-color-emoji, without which emoji show as boxes"
# The GNOME Shell extension serves only the program its metadata names.
grep -q '"pastiva-program": "/usr/bin/pastiva"' \
  "$work/package/usr/share/gnome-shell/extensions/pastiva@norvell.com/metadata.json" 2>/dev/null ||
  fail "the GNOME Shell extension does not name /usr/bin/pastiva"
desktop-file-validate "$work/package/usr/share/applications/com.norvell.Pastiva.desktop" || fail "invalid desktop entry"
# The metainfo with the desktop entry and icons it names, as software centres
# take them from the installed tree.
appstreamcli validate-tree --no-net "$work/package" || fail "the AppStream metadata is not valid"
if find "$work/package" -path '*/etc/*' -o -path '*autostart*' | grep .; then
  fail "files under /etc or an autostart entry"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6svg6 qt6-qpa-plugins qt6-wayland tesseract-ocr-eng libqt6widgets6 libc6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

[ "$failures" -eq 0 ] || exit 1
echo "check-package: $deb is lintian-clean, installs its $(listing "$work/package" | wc -l) files where they belong"
