# A new user with an empty home and no KSTRL: the configuration is offered
# and made in the user's configuration directory, the mail's directories in
# the data directory; a start anywhere else finds it; NO_COLOR gives
# monochrome attributes.
# Usage: bash user_configuration.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
export LC_ALL=C.UTF-8
unset KSTRL
config="$HOME/.config/kestrel/KSTRL200.CFG"
data="$HOME/.local/share/kestrel"

# quit: Esc at the MAIN MENU and Y to the question; waits until the reader
# has ended (its pane keeps the last screen).
quit() {
  local i
  e2e_keys Escape
  e2e_wait "Quit The Kestrel, are you sure?"
  e2e_keys y
  for (( i = 0; i < E2E_TIMEOUT * 10; i++ )); do
    [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_dead}')" = 1 ] && break
    sleep 0.1
  done
  [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_dead}')" = 1 ] || e2e_fail "the reader did not end"
  e2e_cleanup_server
}

mkdir -p "$HOME" "$E2E_TMP/first" "$E2E_TMP/second"
e2e_start "$E2E_TMP/first" "$kstrl"
e2e_wait "~/.config/kestrel/KSTRL200.CFG was not found."
e2e_keys y
e2e_wait " MAIN MENU "
[ "$(stat -c %s "$config")" = 1506 ] || e2e_fail "no 1506-byte file at $config"
for d in WORK UPLOAD DOWN; do [ -d "$data/$d" ] || e2e_fail "no $data/$d"; done
[ -z "$(ls -A "$E2E_TMP/first")" ] || e2e_fail "files made in the current directory"
# field OFFSET: the 41-byte text field of the file at that offset.
field() { dd if="$config" bs=1 skip="$1" count=41 2>/dev/null | tr -d '\0'; }
for at_name in 0:WORK 41:UPLOAD 82:DOWN; do
  value=$(field "${at_name%%:*}")
  [ "$value" = "~/.local/share/kestrel/${at_name#*:}/" ] ||
    e2e_fail "the ${at_name#*:} field holds \"$value\""
done
quit

# Started elsewhere, the reader finds the user's file and asks nothing.
e2e_start "$E2E_TMP/second" "$kstrl"
e2e_wait " MAIN MENU "
e2e_expect_not "was not found"
quit
[ -z "$(ls -A "$E2E_TMP/second")" ] || e2e_fail "files made in the second directory"

# colours_shown: whether the screen's attributes name any colour.
colours_shown() {
  e2e_tmux capture-pane -e -p -t "$E2E_SESSION" |
    grep -Eq $'\e''\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38|48)(;[0-9;]*)?m'
}
e2e_start "$E2E_TMP/second" env NO_COLOR= "$kstrl"
e2e_wait " MAIN MENU "
colours_shown || e2e_fail "no colours without NO_COLOR"
quit
e2e_start "$E2E_TMP/second" env NO_COLOR=1 "$kstrl"
e2e_wait " MAIN MENU "
colours_shown && e2e_fail "colours shown with NO_COLOR=1"
quit
echo PASS
