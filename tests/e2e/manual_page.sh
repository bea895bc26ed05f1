# The manual page renders without a warning and has its sections.
# Usage: bash manual_page.sh <kstrl> <build dir> (neither is used)
set -u
page="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/man/kstrl.1"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is not installed (scripts/install-deps.sh installs man-db)"
export LC_ALL=C.UTF-8 MANWIDTH=80
warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "warnings from man: $warnings"
text=$(man -E UTF-8 -l "$page" 2>/dev/null | col -b)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS"; do
  grep -q "^$section\$" <<<"$text" || fail "no $section section"
done
echo PASS
