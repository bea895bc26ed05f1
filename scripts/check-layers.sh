#!/usr/bin/env bash
# Checks the sources against the ladder of layers (the KESTREL_LAYERS list
# of CMakeLists.txt, lowest first): a file of a layer, and the tests of a
# layer, include only headers of that layer and the ones below; the test
# kit (tools/kit) only headers of its own layer and below; the LZH packer
# (src/lzh) only platform headers; nothing outside
# src/platform includes a POSIX header or calls POSIX directly; nothing
# outside src/ui includes curses, nothing outside src/archive SQLite (but
# the archive's tests and benchmarks). Prints every offence and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."

read -r -a layers <<<"$(sed -n 's/^set(KESTREL_LAYERS \(.*\))$/\1/p' CMakeLists.txt)"
kit_layer=$(sed -n 's/^set(KESTREL_KIT_LAYER \(.*\))$/\1/p' CMakeLists.txt)
[ ${#layers[@]} -gt 0 ] && [ -n "$kit_layer" ] || {
  echo "check-layers: no KESTREL_LAYERS or KESTREL_KIT_LAYER in CMakeLists.txt" >&2
  exit 1
}

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

failed=0
offence() {
  echo "$1: $2" >&2
  failed=1
}

sources() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }

# check_includes FILE TOP_LAYER: every "layer/..." include of FILE names a
# layer at or below TOP_LAYER; "kit/..." only from files that may use the
# kit (KIT_ALLOWED=1).
check_includes() {
  local file=$1 top=$2 line dir
  while IFS= read -r line; do
    dir=${line#*\"}
    dir=${dir%%/*}
    if [ "$dir" = kit ]; then
      [ "$KIT_ALLOWED" = 1 ] || offence "$file" "the test kit is for tools, tests, bench and fuzz: ${line#*:}"
    elif [ -n "${rank[$dir]+x}" ]; then
      ((rank[$dir] <= rank[$top])) ||
        offence "$file" "includes $dir (above $top): ${line#*:}"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" || true)
}

for layer in "${layers[@]}"; do
  KIT_ALLOWED=0
  for file in $(sources "src/$layer"); do check_includes "$file" "$layer"; done
  ((rank[$layer] >= rank[$kit_layer])) && KIT_ALLOWED=1
  for file in $(sources "tests/$layer"); do check_includes "$file" "$layer"; done
done
KIT_ALLOWED=1
for file in $(sources tools/kit tests/kit); do check_includes "$file" "$kit_layer"; done
# The LZH packer is a program of its own beside the reader, on the platform
# layer only.
KIT_ALLOWED=0
for file in $(sources src/lzh tests/lzh); do check_includes "$file" platform; done
for dir in src tests; do
  for sub in "$dir"/*/; do
    name=$(basename "$sub")
    [ -n "${rank[$name]+x}" ] || [ "$name" = lzh ] || [ "$dir/$name" = tests/kit ] ||
      [ "$dir/$name" = tests/support ] || [ "$dir/$name" = tests/e2e ] ||
      offence "$sub" "a folder that is no layer of the ladder"
  done
done

# POSIX headers, and POSIX calls the C and C++ headers of glibc let through.
posix_headers='unistd|fcntl|poll|signal|csignal|dirent|spawn|termios|langinfo|pwd|grp|pthread|dlfcn|glob|fnmatch|wordexp|libgen|utime|sched|semaphore|syslog|strings|sys/[a-z_]+|netinet/[a-z_]+|arpa/[a-z_]+'
posix_calls='setenv|unsetenv|putenv|fileno|fdopen|popen|pclose|mkstemp|mkdtemp|realpath|localtime_r|gmtime_r|nanosleep|usleep'
for file in $(sources src tests tools fuzz bench); do
  case $file in src/platform/*) continue ;; esac
  hit=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($posix_headers)(\.h)?>" "$file" | head -1 || true)
  [ -z "$hit" ] || offence "$file" "POSIX header outside src/platform: ${hit#*:}"
  hit=$(grep -nE "(^|[^[:alnum:]_:.>])($posix_calls)[[:space:]]*\(" "$file" | head -1 || true)
  [ -z "$hit" ] || offence "$file" "POSIX call outside src/platform (platform/ has it): ${hit#*:}"
done

for file in $(sources src tests tools fuzz bench); do
  case $file in src/ui/*) continue ;; esac
  hit=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(n?curses|ncursesw/[a-z_]+|ncurses/[a-z_]+|term|panel|menu|form)\.h>' "$file" | head -1 || true)
  [ -z "$hit" ] || offence "$file" "curses outside src/ui: ${hit#*:}"
done

for file in $(sources src tests tools fuzz bench); do
  case $file in src/archive/* | tests/archive/* | bench/*) continue ;; esac
  hit=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<sqlite3(ext)?\.h>' "$file" | head -1 || true)
  [ -z "$hit" ] || offence "$file" "SQLite outside src/archive: ${hit#*:}"
done

exit $failed
