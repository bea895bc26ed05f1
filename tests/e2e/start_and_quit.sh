# Starting in an empty directory as a user would: the new-file question,
# the title window and MAIN MENU, the quit question, the exit codes.
# Usage: bash start_and_quit.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
kstrl=$(e2e_abs "$1")

e2e_init
export LC_ALL=C.UTF-8
export STATUS_FILE="$E2E_TMP/status"

e2e_cleanup_server() { e2e_tmux kill-server 2>/dev/null; }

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

# Declining the new file creates nothing.
mkdir -p "$E2E_TMP/declined"
run_kstrl "$E2E_TMP/declined"
e2e_wait "KSTRL200.CFG was not found."
e2e_wait "Do you wish to continue building a NEW configuration file?"
e2e_keys Escape
code=$(exit_status)
[ "$code" = 1 ] || e2e_fail "declining did not end with exit code 1 ($code)"
[ -z "$(ls -A "$E2E_TMP/declined")" ] || e2e_fail "declining created files"
e2e_cleanup_server

# Accepting builds the file and the directories; the menu comes up.
mkdir -p "$E2E_TMP/new"
run_kstrl "$E2E_TMP/new"
e2e_wait "KSTRL200.CFG was not found."
e2e_keys y
e2e_wait " MAIN MENU "
[ "$(stat -c %s "$E2E_TMP/new/KSTRL200.CFG")" = 1506 ] || e2e_fail "no 1506-byte file"
for d in WORK UPLOAD DOWN; do [ -d "$E2E_TMP/new/$d" ] || e2e_fail "no $d directory"; done
e2e_wait "Quit The Kestrel Reader"
# The title window rests left of the menu, its corner at row 2, column 3.
row2=$(e2e_screen | sed -n 3p)
[ "${row2:3:1}" = "┌" ] || e2e_fail "title window not at row 2, column 3"

# Esc asks, Esc declines, Enter quits with exit code 0.
e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys Escape
e2e_wait_gone "Quit The Kestrel, are you sure?"
e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys Enter
code=$(exit_status)
[ "$code" = 0 ] || e2e_fail "quitting did not end with exit code 0 ($code)"
[ ! -e "$E2E_TMP/new/WORK" ] || e2e_fail "the empty work directory stayed"
e2e_cleanup_server

# A file of the wrong size is reported and ends the program.
head -c 1505 "$E2E_TMP/new/KSTRL200.CFG" >"$E2E_TMP/new/short.cfg"
run_kstrl "$E2E_TMP/new" short.cfg
e2e_wait "Configuration file is corrupted."
e2e_keys Enter
code=$(exit_status)
[ "$code" = 1 ] || e2e_fail "a corrupted file did not end with exit code 1 ($code)"
echo PASS
