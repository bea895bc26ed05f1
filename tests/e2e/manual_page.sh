# The manual pages render without a warning and have their sections.
# Usage: bash manual_page.sh <kstrl> <build dir> (neither is used)
set -u
pages="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/man"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is not installed (scripts/install-deps.sh installs man-db)"
export LC_ALL=C.UTF-8 MANWIDTH=80
check_page() {
  local page="$pages/$1" section warnings text
  shift
  [ -f "$page" ] || fail "no page $page"
  warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "warnings from man on $page: $warnings"
  text=$(man -E UTF-8 -l "$page" 2>/dev/null | col -b)
  for section in "$@"; do
    grep -q "^$section\$" <<<"$text" || fail "no $section section in $page"
  done
}
check_page kstrl.1 NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS"
check_page kstrl-lzh.1 NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"
echo PASS
