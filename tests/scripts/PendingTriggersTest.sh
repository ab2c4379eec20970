#!/usr/bin/env bash
# While another installation runs, dpkg reports packages whose triggers wait
# as triggers-pending or triggers-awaited: configured, and so installed, for
# scripts/check-deps.sh and scripts/install-deps.sh alike. The real dpkg-query
# answers here, every configured state rewritten to one of those two, and
# apt-get only records what it would have been asked to install.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

real=$(command -v dpkg-query)
mkdir "$work/bin" "$work/build"
cat >"$work/bin/dpkg-query" <<SHIM
#!/usr/bin/env bash
set -o pipefail
"$real" "\$@" | awk '{ sub(/^installed/, NR % 2 ? "triggers-pending" : "triggers-awaited"); print }'
SHIM
for program in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/asked"\n' "$program" "$work" >"$work/bin/$program"
done
chmod +x "$work/bin"/*
touch "$work/build/CMakeCache.txt"
export PATH="$work/bin:$PATH"

status=0
# A build folder that used nothing: only the programs the tests start count.
if ! "$repo/scripts/check-deps.sh" "$work/build" >"$work/check.log" 2>&1; then
  echo "check-deps.sh took packages with pending triggers for missing:"
  grep -E '^(UNLISTED|MISSING)' "$work/check.log" | head -5
  status=1
fi
"$repo/scripts/install-deps.sh" >"$work/install.log" 2>&1 || true
if [ -s "$work/asked" ]; then
  echo "install-deps.sh would install packages that are there:"
  head -c 400 "$work/asked"
  echo
  status=1
fi
exit $status
