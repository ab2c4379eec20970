#!/usr/bin/env bash
# The folders of the model core are layers: a folder includes the folders of
# lower layers only, never one of its own layer or above. So the core has no
# include cycle, and its lower parts (text, settings, records, the store)
# never reach up into the history or the popup, which announce what they do
# instead. A new folder takes its place in the list below.
#   scripts/check-core-layers.sh   fails naming each include that goes up
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first; the folders of one line are one layer.
layers=(
  "text logging time i18n secrets"
  "settings"
  "models"
  "storage"
  "notifications"
  "clipboard presentation"
  "search"
  "history"
  "popup automation updates"
)

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do
    rank[$folder]=$i
  done
done

status=0
for dir in src/core/*/; do
  folder=$(basename "$dir")
  if [[ -z ${rank[$folder]+set} ]]; then
    echo "src/core/$folder has no layer in $0"
    status=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include#\#include \"core/}
    target=${target%%/*}
    [[ $target == "$folder" ]] && continue
    if [[ -z ${rank[$target]+set} || ${rank[$target]} -ge ${rank[$folder]} ]]; then
      echo "$file:$line: $folder includes $target, which is not below it"
      status=1
    fi
  done < <(grep -rnE '^#include "core/[^/]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done
exit $status
