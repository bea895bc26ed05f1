# One run at a time on a home: a second start on the same configuration
# says which process has it and ends with code 1, touching nothing; once the
# first is killed with SIGKILL (no clean-up at all) the next start runs.
# Usage: bash one_instance.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
export LC_ALL=C.UTF-8
home="$E2E_TMP/home"
mkdir -p "$home"
e2e_home "$home"

e2e_start "$home" "$kstrl"
e2e_wait " MAIN MENU "
first=$(cat "$home/KSTRL200.CFG.lock")
[ -n "$first" ] && kill -0 "$first" || e2e_fail "no process in the lock file: $first"

# The second start runs on a terminal of its own, as a user would try it.
before=$(cd "$home" && find . | sort)
e2e_tmux new-window -d -t "$E2E_SESSION" -n second -c "$home" \
  "$(printf '%q' "$kstrl") 2>'$E2E_TMP/err'; echo \$? >'$E2E_TMP/code'"
for ((i = 0; i < 100; i++)); do [ -s "$E2E_TMP/code" ] && break; sleep 0.1; done
[ "$(cat "$E2E_TMP/code" 2>/dev/null)" = 1 ] || e2e_fail "the second run did not end with code 1"
[ "$(cat "$E2E_TMP/err")" = "Kestrel is already running on this configuration (process $first)." ] ||
  e2e_fail "the second run said: $(cat "$E2E_TMP/err")"
[ "$(cd "$home" && find . | sort)" = "$before" ] || e2e_fail "the second run changed the home"
e2e_wait " MAIN MENU "

kill -9 "$first"
for ((i = 0; i < 50; i++)); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
e2e_tmux respawn-pane -k -t "$E2E_SESSION:0" -c "$home" "LANG=C.UTF-8 exec $(printf '%q' "$kstrl")"
e2e_wait " MAIN MENU "
second=$(cat "$home/KSTRL200.CFG.lock")
[ "$second" != "$first" ] && kill -0 "$second" || e2e_fail "the new run holds no lock: $second"
e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys y
for ((i = 0; i < 50; i++)); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
[ ! -e "$home/KSTRL200.CFG.lock" ] || e2e_fail "the lock file stayed after quitting"
echo "one_instance: ok"
