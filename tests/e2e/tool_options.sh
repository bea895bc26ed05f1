# Every program answers --help with its usage and exit status 0, without a
# terminal and without creating anything, and refuses an unknown option
# with exit status 2.
# Usage: bash tool_options.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
cd "$E2E_TMP"

programs=("$kstrl" "$build/kstrl-lzh")
for source in "$here"/../../tools/*.cpp; do
  programs+=("$build/$(basename "$source" .cpp)")
done

for program in "${programs[@]}"; do
  name=$(basename "$program")
  [ -x "$program" ] || e2e_fail "$name was not built"
  # No terminal at all: the answer must not need one.
  out=$(TERM=dumb "$program" --help </dev/null 2>"$E2E_TMP/err")
  [ $? -eq 0 ] || e2e_fail "$name --help did not exit with 0"
  [ -n "$out" ] || e2e_fail "$name --help printed nothing"
  [[ "$out" != *$'\e'* ]] || e2e_fail "$name --help wrote terminal sequences"
  [ ! -s "$E2E_TMP/err" ] || e2e_fail "$name --help wrote on standard error"
  [ -z "$(ls -A "$E2E_TMP" | grep -v '^err$')" ] || e2e_fail "$name --help created files"
  "$program" --no-such-option </dev/null >/dev/null 2>&1
  [ $? -eq 2 ] || e2e_fail "$name did not refuse an unknown option with 2"
  [ -z "$(ls -A "$E2E_TMP" | grep -v '^err$')" ] || e2e_fail "$name --no-such-option created files"
done

out=$("$kstrl" --version </dev/null)
[ $? -eq 0 ] || e2e_fail "kstrl --version did not exit with 0"
[[ "$out" == "Kestrel Offline Mail Reader "[0-9]* ]] || e2e_fail "kstrl --version printed: $out"
out=$("$kstrl" --help </dev/null)
[[ "$out" == "Usage : KSTRL <filename.cfg> [-switches]"* ]] || e2e_fail "kstrl --help printed: $out"
echo PASS
