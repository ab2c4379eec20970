#!/usr/bin/env bash
# Keeps translations/ in step with the display texts of src/, as lupdate finds them:
#   scripts/translations.sh update         rewrites the .ts files from the sources
#   scripts/translations.sh check          fails, showing what changed, when they are stale
#   scripts/translations.sh add LANGUAGE   starts translations/pastiva_LANGUAGE.ts (de, fr, ja...)
# translations/pastiva.ts lists every text, for translators to start from; each
# pastiva_<language>.ts is a translation. English, the language of the sources,
# needs only its plural forms, so pastiva_en.ts holds just those, filled in.
# LUPDATE names the tool (the build passes Qt's own).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}

# Without locations: a line moved in a source file leaves the files as they are.
# Whatever lupdate warns about (a tr() it cannot read, a class without Q_OBJECT)
# is a text it may have missed, so a warning fails.
scan() { # TS_FILE [OPTIONS...]
  local file=$1 warnings
  shift
  warnings=$("$lupdate" -silent -I src -locations none -no-obsolete -source-language en "$@" src -ts "$file" 2>&1)
  if [[ -n $warnings ]]; then
    echo "$warnings" >&2
    echo "translations: lupdate cannot read every display text (see above)" >&2
    exit 1
  fi
}

update() { # DIR: the folder whose .ts files are updated
  local file
  scan "$1/pastiva.ts"
  for file in "$1"/pastiva_*.ts; do
    if [[ $file == */pastiva_en.ts ]]; then
      scan "$file" -pluralonly -target-language en
    else
      scan "$file"
    fi
  done
}

case ${1:-} in
update)
  update translations
  ;;
add)
  [[ ${2:-} =~ ^[a-z]{2,3}(_[A-Z]{2})?$ ]] || { echo "usage: $0 add LANGUAGE (as de or pt_BR)" >&2; exit 2; }
  [[ ! -e translations/pastiva_$2.ts ]] || { echo "translations: pastiva_$2.ts is there already" >&2; exit 1; }
  # lupdate takes the language from the new file's name.
  scan "translations/pastiva_$2.ts"
  echo "translations: translations/pastiva_$2.ts lists every text, for Linguist; the build ships it"
  ;;
check)
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  cp translations/*.ts "$copy"
  update "$copy"
  if ! diff -u translations "$copy"; then
    echo "translations: the .ts files are stale; run 'make translations' and commit them" >&2
    exit 1
  fi
  if grep -l 'type="unfinished"' translations/pastiva_en.ts; then
    echo "translations: pastiva_en.ts lacks English plural forms: fill them in (linguist) and commit it" >&2
    exit 1
  fi
  echo "translations: every display text is in translations/, and English has its plural forms"
  ;;
*)
  echo "usage: $0 update | check | add LANGUAGE" >&2
  exit 2
  ;;
esac
