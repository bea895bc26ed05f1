# Starting in an empty directory as a user would: the new-file question,
# the title window and MAIN MENU, the quit question, the exit codes.
# Usage: bash start_and_quit.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
export LC_ALL=C.UTF-8
export STATUS_FILE="$E2E_TMP/status"

# run_kstrl DIR ARGS...: starts the reader in DIR; its exit status goes to
# $E2E_TMP/status (tmux does not always report the status of a dead pane).
run_kstrl() {
  local dir=$1
  shift
  rm -f "$E2E_TMP/status"
  e2e_start "$dir" sh -c '"$0" "$@"; echo $? >"$STATUS_FILE"' "$kstrl" "$@"
}

# exit_status: the exit status of the reader once it has ended.
exit_status() {
  local i
  for (( i = 0; i < E2E_TIMEOUT * 10; i++ )); do
    if [ -s "$E2E_TMP/status" ]; then
      cat "$E2E_TMP/status"
      return
    fi
    sleep 0.1
  done
  echo "none"
}

# A bad switch: the usage text and exit code 2, nothing created.
"$kstrl" -x >"$E2E_TMP/usage.txt"
[ $? -eq 2 ] || e2e_fail "-x did not end with exit code 2"
grep -q "Usage : KSTRL <filename.cfg> \[-switches\]" "$E2E_TMP/usage.txt" ||
  e2e_fail "no usage text"

# Declining the new file creates nothing, neither in the current directory
# nor in the home directory, where it is offered.
mkdir -p "$E2E_TMP/declined"
run_kstrl "$E2E_TMP/declined"
e2e_wait "~/.config/kestrel/KSTRL200.CFG was not found."
e2e_wait "Do you wish to continue building a NEW configuration file?"
e2e_keys Escape
code=$(exit_status)
[ "$code" = 1 ] || e2e_fail "declining did not end with exit code 1 ($code)"
[ -z "$(ls -A "$E2E_TMP/declined")" ] || e2e_fail "declining created files"
[ ! -e "$HOME" ] || e2e_fail "declining created files in the home directory"
e2e_cleanup_server

# Accepting a file named in the current directory builds it and the
# directories beside it; the menu comes up.
mkdir -p "$E2E_TMP/new"
run_kstrl "$E2E_TMP/new" KSTRL200.CFG
e2e_wait "KSTRL200.CFG was not found."
e2e_keys y
e2e_wait " MAIN MENU "
[ "$(stat -c %s "$E2E_TMP/new/KSTRL200.CFG")" = 1506 ] || e2e_fail "no 1506-byte file"
for d in WORK UPLOAD DOWN; do [ -d "$E2E_TMP/new/$d" ] || e2e_fail "no $d directory"; done
e2e_wait "Quit The Kestrel Reader"
# The title window rests left of the menu, its corner at row 2, column 3.
row2=$(e2e_screen | sed -n 3p)
[ "${row2:3:1}" = "┌" ] || e2e_fail "title window not at row 2, column 3"

# screen_below_clock: the screen without row 0, where the clock ticks.
screen_below_clock() { e2e_screen | sed 1d; }

# Alt-I shows the about window; Esc closes it without asking to quit.
e2e_keys M-i
e2e_wait "The Kestrel Offline Mail Reader"
e2e_keys Escape
e2e_wait_gone "The Kestrel Offline Mail Reader"
sleep 0.5
[[ "$(e2e_screen)" != *"Quit The Kestrel, are you sure?"* ]] ||
  e2e_fail "Esc in the about window opened the quit box"

# Alt-C does nothing at the MAIN MENU.
before=$(screen_below_clock)
e2e_keys M-c
sleep 0.5
[ "$(screen_below_clock)" = "$before" ] || e2e_fail "Alt-C changed the MAIN MENU screen"

# Esc asks in a box over rows 10-14, columns 20-58; Esc declines, Enter
# quits with exit code 0.
e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
top=$(e2e_screen | sed -n 11p)
bottom=$(e2e_screen | sed -n 15p)
[ "${top:20:1}${top:58:1}${bottom:20:1}${bottom:58:1}" = "┌┐└┘" ] ||
  e2e_fail "the quit box is not at rows 10-14, columns 20-58"
e2e_keys Escape
e2e_wait_gone "Quit The Kestrel, are you sure?"
e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys Enter
code=$(exit_status)
[ "$code" = 0 ] || e2e_fail "quitting did not end with exit code 0 ($code)"
[ ! -e "$E2E_TMP/new/WORK" ] || e2e_fail "the empty work directory stayed"
e2e_cleanup_server

# A file named after a switch is the one used.
mkdir -p "$E2E_TMP/other"
cp "$E2E_TMP/new/KSTRL200.CFG" "$E2E_TMP/other/other.cfg"
run_kstrl "$E2E_TMP/other" /c other.cfg
e2e_wait " MAIN MENU "
[[ "$(e2e_screen)" != *"was not found"* ]] || e2e_fail "other.cfg was not used"
e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys y
code=$(exit_status)
[ "$code" = 0 ] || e2e_fail "quitting with other.cfg did not end with exit code 0 ($code)"
[ ! -e "$E2E_TMP/other/KSTRL200.CFG" ] || e2e_fail "a KSTRL200.CFG was made beside other.cfg"
e2e_cleanup_server

# Without a terminal to draw on (a file for a keyboard, no TERM, an unknown
# or dumb one) the reader says so in one line and ends with code 1 before
# it makes anything: no work directory, the terminal left as it was.
rm -rf "$E2E_TMP/new/WORK"
rm -f "$E2E_TMP/status"
e2e_start "$E2E_TMP/new" sh -c '"$0" </dev/null 2>"$STATUS_FILE.err"; echo $? >"$STATUS_FILE"' "$kstrl"
code=$(exit_status)
[ "$code" = 1 ] || e2e_fail "input from a file did not end the reader with code 1 ($code)"
[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')" = 0 ] ||
  e2e_fail "the terminal was left in the reader's screen"
grep -qx "kstrl: standard input and standard output must be a terminal." "$STATUS_FILE.err" ||
  e2e_fail "no line about the terminal: $(cat "$STATUS_FILE.err")"
e2e_cleanup_server
no_terminal() {
  local expected=$1
  shift
  (cd "$E2E_TMP/new" && "$@" "$kstrl" 2>"$E2E_TMP/err.txt" >"$E2E_TMP/out.txt")
  local code=$?
  [ "$code" = 1 ] || e2e_fail "$* ended with code $code"
  [ "$(cat "$E2E_TMP/err.txt")" = "kstrl: $expected" ] || e2e_fail "$*: $(cat "$E2E_TMP/err.txt")"
  [ ! -s "$E2E_TMP/out.txt" ] || e2e_fail "$* wrote on standard output"
  [ ! -e "$E2E_TMP/new/WORK" ] || e2e_fail "$* left a work directory"
}
no_terminal "TERM is not set: set it to the type of your terminal." env -u TERM
no_terminal "the terminal type \"dumb\" cannot show a full screen." env TERM=dumb
no_terminal "the terminal type \"no-such-terminal\" is not known." env TERM=no-such-terminal
no_terminal "standard input and standard output must be a terminal." env TERM=xterm

# A configuration file that may not be read is reported, never replaced.
mkdir -p "$E2E_TMP/locked"
cp "$E2E_TMP/new/KSTRL200.CFG" "$E2E_TMP/locked/KSTRL200.CFG"
chmod 000 "$E2E_TMP/locked/KSTRL200.CFG"
# As root the reader runs as nobody, when nobody may run it (a bad switch
# ends with code 2); nobody must be able to reach the file.
as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$E2E_TMP"
fi
if [ "$(id -u)" != 0 ] ||
  { command -v setpriv >/dev/null && "${as_user[@]}" "$kstrl" -x >/dev/null 2>&1; [ $? = 2 ]; }; then
  rm -f "$E2E_TMP/status"
  e2e_start "$E2E_TMP/locked" sh -c '"$@"; echo $? >"$STATUS_FILE"' sh "${as_user[@]}" "$kstrl"
  e2e_wait "Configuration file cannot be read."
  e2e_expect_not "was not found"
  e2e_keys Enter
  code=$(exit_status)
  [ "$code" = 1 ] || e2e_fail "an unreadable file did not end with exit code 1 ($code)"
  chmod 600 "$E2E_TMP/locked/KSTRL200.CFG"
  cmp -s "$E2E_TMP/new/KSTRL200.CFG" "$E2E_TMP/locked/KSTRL200.CFG" ||
    e2e_fail "the unreadable configuration file was changed"
  e2e_cleanup_server
fi

# A file one byte short or long is reported and ends the program.
for size in 1505 1507; do
  head -c "$size" /dev/zero >"$E2E_TMP/new/wrong.cfg"
  run_kstrl "$E2E_TMP/new" wrong.cfg
  e2e_wait "Configuration file is corrupted."
  e2e_wait "Please erase file and try again."
  e2e_keys Enter
  code=$(exit_status)
  [ "$code" = 1 ] || e2e_fail "a $size-byte file did not end with exit code 1 ($code)"
  e2e_cleanup_server
done
echo PASS
