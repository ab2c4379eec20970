#!/usr/bin/env bash
# Fails when the build or the tests use a file of a Debian package that
# scripts/install-deps.sh neither lists nor pulls in: what this machine happens
# to have and a fresh one would lack. It reads what the build found (CMake's
# cache and pkg-config's files), the headers the compiler read, the libraries
# every built program loads, and the programs the tests start, and finds the
# package of each with dpkg -S.
#
#   scripts/check-deps.sh BUILD_DIR...     (configured and built with Ninja)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
[ $# -gt 0 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }

# The programs the tests start, found where the tests name them (run, start,
# launch, findExecutable ...), and by hand those that other programs start
# (dunstctl runs busctl, Xvfb xkbcomp, xvfb-run xauth, the GNOME session script
# gnome-shell and gsettings, gnome-shell Xwayland) and those the Makefile,
# CI and scripts/fresh-machine-check.sh run: looked up on PATH.
mapfile -t started < <(grep -rhoE '\b(run|runProgram|start|startDetached|execute|launch|findExecutable)\((\s*[A-Za-z_][A-Za-z0-9_.]*\s*,)?\s*(u"|QStringLiteral\(")[A-Za-z][A-Za-z0-9_.+-]*"' tests bench |
  sed -E 's/.*"([^"]+)"$/\1/' | sort -u)
programs=(
  "${started[@]}"
  busctl xkbcomp xauth dbus-launch dbus-run-session xvfb-run sqlite3 xdg-user-dir
  gnome-shell gsettings Xwayland
  cmake ninja clang-format pkg-config cpack dpkg-shlibdeps lintian desktop-file-validate gzip appstreamcli
)

# What a minimal Debian 12 has (debootstrap's minbase: the required packages
# and apt), and what a clone of the repository and the Makefile take.
given=(apt git make sudo ca-certificates)
# dpkg's states of a configured package: its triggers may still be pending
# (while another installation runs), it is installed all the same.
configured='^(installed|triggers-awaited|triggers-pending)$'
mapfile -t required < <(dpkg-query -W -f='${db:Status-Status} ${Priority} ${Package}\n' |
  awk -v configured="$configured" '$1 ~ configured && $2 == "required" { print $3 }')
mapfile -t listed < <(scripts/install-deps.sh --list)

# Every installed package the listed ones pull in, themselves included: their
# Depends and Pre-Depends, recursively, each alternative and virtual package
# resolved to the installed packages that satisfy it. (apt-cache depends
# --installed leaves out virtual packages, e.g. libtesseract-dev's libcurl4-dev.)
declare -A allowed=()
while read -r name; do
  allowed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Status}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' -v roots="${listed[*]} ${given[*]} ${required[*]}" -v configured="$configured" '
    function bare(name) { gsub(/\([^)]*\)|:[a-z0-9]+| /, "", name); return name }
    $1 ~ configured {
      installed[$2] = 1; depends[$2] = $4
      n = split($3, provides, ","); for (i = 1; i <= n; i++) provider[bare(provides[i])] = provider[bare(provides[i])] " " $2
    }
    END {
      # A dependency that a package already wanted satisfies takes nothing
      # more, as with apt; otherwise its first alternative that is installed.
      n = split(roots, queue, " ")
      for (i = 1; i <= n; i++) wanted[queue[i]] = 1
      for (head = 1; head <= n; head++) {
        package = queue[head]
        if (package == "" || (package in seen) || !(package in installed)) continue
        seen[package] = 1; print package
        groups = split(depends[package], group, ",")
        for (g = 1; g <= groups; g++) {
          alternatives = split(group[g], alternative, "|")
          first = ""; done = 0
          for (a = 1; a <= alternatives && !done; a++) {
            name = bare(alternative[a]); satisfied = ""
            if (name in installed) satisfied = name
            if (name in provider) satisfied = satisfied provider[name]
            k = split(satisfied, found, " ")
            for (j = 1; j <= k; j++) if (found[j] in wanted) done = 1
            if (first == "" && k > 0) first = satisfied
          }
          if (done || first == "") continue
          k = split(first, found, " ")
          for (j = 1; j <= k; j++) { wanted[found[j]] = 1; queue[++n] = found[j] }
        }
      }
    }')

outside() { case "$1" in "$repo" | "$repo"/* | /tmp/* | "$HOME"/*) return 1 ;; esac; }

# name: path, one a line, for every file the build and its tests use.
used() {
  local build cache
  for build in "$@"; do
    cache=$build/CMakeCache.txt
    # The CMake packages the build found (NAME_DIR stands for its NAME's
    # config file), the libraries pkg-config resolved, and the tools.
    sed -nE 's/^([A-Za-z0-9_.+-]+_DIR):PATH=(\/.*)$/\1 \2/p' "$cache" | while read -r entry path; do
      local name=${entry%_DIR} config
      for config in "$path/${name}Config.cmake" "$path/${name,,}-config.cmake"; do
        [ -f "$config" ] && outside "$config" && echo "$entry: $config"
      done
    done
    sed -nE 's/^(pkgcfg_lib_[A-Za-z0-9_.+-]+|CMAKE_[A-Z]+_COMPILER|CMAKE_MAKE_PROGRAM|PKG_CONFIG_EXECUTABLE):FILEPATH=(\/.*)$/\1: \2/p' "$cache"
    # The .pc files of the modules pkg_check_modules asked for, and of those they require.
    local modules
    modules=$(sed -nE 's/^__pkg_config_arguments_[^=]*=(.*)$/\1/p' "$cache" | tr ';' '\n' |
      grep -vxE 'REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH' |
      sed -E 's/[<>=].*//' | sort -u)
    local seen=" " module
    while [ -n "$modules" ]; do
      local next=""
      for module in $modules; do
        case "$seen" in *" $module "*) continue ;; esac
        seen="$seen$module "
        echo "pkg-config $module: $(pkg-config --path "$module" 2>/dev/null || echo "(not found)")"
        next="$next $(pkg-config --print-requires --print-requires-private "$module" 2>/dev/null |
          awk '{ print $1 }' | tr '\n' ' ')"
      done
      modules=$next
      [ -n "${modules// /}" ] || modules=""
    done
    # The headers the compiler read.
    ninja -C "$build" -t deps 2>/dev/null | awk '/^    \// { print $1 }' | sort -u | while read -r path; do
      outside "$path" && echo "header: $path"
    done
    # The libraries every built program and test loads.
    find "$build" -type f -perm -u+x -not -name '*.so*' -print0 | while IFS= read -r -d '' file; do
      [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
      ldd "$file" 2>/dev/null | sed -nE "s|^\s*(\S+ => )?(/\S+) \(0x.*$|${file#"$build"/}: \2|p"
    done
  done | sort -u -t: -k2,2
  # The programs.
  local program
  for program in $(printf '%s\n' "${programs[@]}" | sort -u); do
    echo "program $program: $(command -v "$program" || echo "(not found)")"
  done
}

# Reads `dpkg -S` lines ("pkg[:arch][, pkg...]: path") into owner[path].
declare -A owner=()
read_owners() {
  local line path packages
  while IFS= read -r line; do
    case "$line" in diversion\ by*) continue ;; esac
    path=${line##*: }
    packages=$(sed -E 's/: [^:]*$//; s/:[a-z0-9]+(,|$)/\1/g; s/,/ /g' <<<"$line")
    owner[$path]="${owner[$path]:-} $packages"
  done < <(printf '%s\0' "$@" | xargs -0 -r dpkg -S 2>/dev/null || true)
}

# Other names of `path` that dpkg may know it by: through its symbolic links,
# and across the merged /usr.
other_names() {
  local names=("$1") real name
  real=$(realpath -m "$1")
  [ "$real" = "$1" ] || names+=("$real")
  for name in "${names[@]}"; do
    case "$name" in
      /usr/lib/* | /usr/bin/* | /usr/sbin/*) names+=("${name#/usr}") ;;
      /lib/* | /lib64/* | /bin/* | /sbin/*) names+=("/usr$name") ;;
    esac
  done
  printf '%s\n' "${names[@]:1}"
}

for build in "$@"; do
  [ -f "$build/CMakeCache.txt" ] || { echo "$0: $build is not a configured build folder" >&2; exit 2; }
done
uses=$(used "$@")
mapfile -t paths < <(sed -E 's/^[^:]*: //' <<<"$uses" | grep '^/' | sort -u)
read_owners "${paths[@]}"
declare -A alias=()
unowned=()
for path in "${paths[@]}"; do
  [ -n "${owner[$path]:-}" ] && continue
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    alias[$name]=$path
    unowned+=("$name")
  done < <(other_names "$path")
done
if [ ${#unowned[@]} -gt 0 ]; then
  read_owners "${unowned[@]}"
  for name in "${unowned[@]}"; do
    [ -n "${owner[$name]:-}" ] && owner[${alias[$name]}]="${owner[${alias[$name]}]:-} ${owner[$name]}"
  done
fi

failures=0
checked=0
while IFS= read -r line; do
  what=${line%%: *}
  path=${line#*: }
  checked=$((checked + 1))
  if [ "$path" = "(not found)" ]; then
    echo "MISSING  $what: not on this machine"
    failures=$((failures + 1))
    continue
  fi
  ok=false
  for package in ${owner[$path]:-}; do
    [ -n "${allowed[$package]:-}" ] && ok=true
  done
  if ! $ok; then
    from=$(tr ' ' '\n' <<<"${owner[$path]:-}" | grep . | sort -u | paste -sd ' ')
    echo "UNLISTED $what: $path is from ${from:-no Debian package}, which scripts/install-deps.sh neither lists nor pulls in"
    failures=$((failures + 1))
  fi
done <<<"$uses"

if [ $failures -gt 0 ]; then
  echo "check-deps: $failures of $checked files and programs do not come from the packages scripts/install-deps.sh installs" >&2
  exit 1
fi
echo "check-deps: all $checked files and programs come from the packages scripts/install-deps.sh installs"
