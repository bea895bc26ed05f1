#!/usr/bin/env bash
# Checks the Debian package of `make deb` as apt would take it, without
# installing it: lintian reports no error, the control fields name what the
# programs need and what they work with, and unpacked into a scratch root
# the files are in their places and the program runs from there.
# Usage: bash scripts/check-deb.sh <directory holding kestrel_*.deb>
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

shopt -s nullglob
debs=("${1:?usage: check-deb.sh DIR}"/kestrel_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one kestrel_*.deb in $1, found ${#debs[@]}"
deb=${debs[0]}

# Warnings are listed in docs/packaging.md; an error fails the check.
report=$(lintian "$deb" 2>&1) || true
if grep -q '^E:' <<<"$report"; then
  fail "lintian reports errors on $deb:"$'\n'"$(grep '^E:' <<<"$report")"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kestrel ] || fail "package name $(field Package)"
for lib in libc6 libncursesw6 libstdc++6; do
  [[ ", $(field Depends)," == *", $lib "* ]] || fail "Depends lacks $lib: $(field Depends)"
done
[ "$(field Recommends)" = "unzip, zip, arj, lhasa" ] || fail "Recommends: $(field Recommends)"

root=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
expected="usr/bin/kstrl
usr/bin/kstrl-lzh
usr/share/doc/kestrel/changelog.gz
usr/share/doc/kestrel/copyright
usr/share/man/man1/kstrl-lzh.1.gz
usr/share/man/man1/kstrl.1.gz"
files=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"
for program in kstrl kstrl-lzh; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
done

version=$("$root/usr/bin/kstrl" --version) || fail "kstrl --version failed"
[ "$version" = "Kestrel Offline Mail Reader $(field Version)" ] ||
  fail "kstrl --version says \"$version\" in package $(field Version)"
"$root/usr/bin/kstrl-lzh" --help >/dev/null || fail "kstrl-lzh --help failed"
for page in kstrl kstrl-lzh; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 \
    -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "warnings from man on $page.1.gz: $warnings"
done
echo "PASS: $deb"
