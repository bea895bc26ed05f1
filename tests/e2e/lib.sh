# Shared helpers of the end-to-end tests: the reader runs in a private tmux
# server on an 80x25 window; tests send keys and wait for texts. The
# server's socket lies in the test's own temporary directory, so nothing of
# it outlives the test. Source it, then call e2e_begin with the arguments.

E2E_SOCKET=""
E2E_SESSION=e2e
E2E_TMP=""
E2E_TIMEOUT=${E2E_TIMEOUT:-10}

e2e_tmux() { tmux -S "$E2E_SOCKET" "$@"; }

e2e_cleanup() {
  [ -z "$E2E_SOCKET" ] || e2e_tmux kill-server 2>/dev/null
  if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then rm -rf "$E2E_TMP"; fi
}

# e2e_cleanup_server: the tmux server ends, so that a test can start the
# reader afresh.
e2e_cleanup_server() { e2e_tmux kill-server 2>/dev/null; }

# e2e_init: a fresh temporary directory in $E2E_TMP, holding the tmux
# socket; the server and everything in it go on exit.
e2e_init() {
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kstrl-e2e.XXXXXX") || {
    echo "FAIL: no temporary directory" >&2
    exit 1
  }
  E2E_SOCKET="$E2E_TMP/tmux"
  trap e2e_cleanup EXIT
  # The reader looks for its configuration in the user's own directories:
  # a home of the test's own, never that of whoever runs the tests (made
  # by the test that needs it, so that nothing is there unasked).
  export HOME="$E2E_TMP/home"
  unset XDG_CONFIG_HOME XDG_DATA_HOME NO_COLOR
  # A socket path has room for about a hundred bytes.
  ((${#E2E_SOCKET} < 100)) || e2e_fail "TMPDIR is too long for a tmux socket: $E2E_SOCKET"
}

# e2e_begin KSTRL BUILD: the script's two arguments, the reader and the
# build directory, made absolute in $kstrl and $build; then e2e_init.
e2e_begin() {
  kstrl=$(e2e_abs "$1")
  build=$(e2e_abs "$2")
  e2e_init
}

# e2e_home DIR: a home for the reader in DIR, its configuration written for
# this machine by the build's kdemo ($build must name the build directory).
e2e_home() {
  "$build/kdemo" "$1" >/dev/null || e2e_fail "kdemo failed"
}

# e2e_home_with_editor DIR: such a home whose editor is a script that adds
# the line "Typed in the editor." to the file it is given.
e2e_home_with_editor() {
  local editor="$E2E_TMP/editor.sh"
  printf '#!/bin/sh\nprintf "Typed in the editor.\\n" >> "$1"\n' >"$editor"
  chmod +x "$editor"
  EDITOR="$editor" VISUAL="" e2e_home "$1"
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION" 2>/dev/null; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2
  echo "----------------" >&2
  exit 1
}

# e2e_start DIR COMMAND...: runs the command in DIR in an 80x25 window.
e2e_start() {
  local dir=$1
  shift
  local cmd="" word
  for word in "$@"; do cmd+=" $(printf '%q' "$word")"; done
  # The options are in place before the program starts, and a program that
  # ends leaves its last screen to look at.
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 cat \; \
    set -sg escape-time 10 \; set -g remain-on-exit on \; \
    respawn-pane -k -t "$E2E_SESSION" -c "$dir" "LANG=C.UTF-8 exec$cmd" ||
    e2e_fail "tmux would not start"
}

# e2e_abs PATH: the path made absolute.
e2e_abs() {
  case $1 in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
  esac
}

# e2e_keys KEY...: tmux key names (Enter, Escape, Down, C-c, y ...).
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# e2e_type TEXT: the characters as typed.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

# e2e_wait TEXT [SECONDS]: until the screen shows the text.
e2e_wait() {
  local text=$1 limit=$(( ${2:-$E2E_TIMEOUT} * 10 )) i
  for (( i = 0; i < limit; i++ )); do
    [[ "$(e2e_screen)" == *"$text"* ]] && return 0
    sleep 0.1
  done
  e2e_fail "timed out waiting for: $text"
}

# e2e_wait_gone TEXT [SECONDS]: until the screen no longer shows the text.
e2e_wait_gone() {
  local text=$1 limit=$(( ${2:-$E2E_TIMEOUT} * 10 )) i
  for (( i = 0; i < limit; i++ )); do
    [[ "$(e2e_screen)" != *"$text"* ]] && return 0
    sleep 0.1
  done
  e2e_fail "still showing: $text"
}

e2e_expect_not() {
  [[ "$(e2e_screen)" == *"$1"* ]] && e2e_fail "unexpected: $1"
  return 0
}

# e2e_line_of TEXT: number of the first screen line holding the text, or -1.
e2e_line_of() {
  local n=0 line
  while IFS= read -r line; do
    if [[ "$line" == *"$1"* ]]; then echo "$n"; return; fi
    n=$((n + 1))
  done < <(e2e_screen)
  echo -1
}

# e2e_expect_above A B: A is shown on a line above B.
e2e_expect_above() {
  local a b
  a=$(e2e_line_of "$1")
  b=$(e2e_line_of "$2")
  (( a >= 0 && b >= 0 && a < b )) || e2e_fail "expected \"$1\" above \"$2\""
}

# e2e_day_ext DAYS_BACK: the two letters of the day that many days ago.
e2e_day_ext() {
  local days=(SU MO TU WE TH FR SA) wday
  printf -v wday '%(%w)T' -1
  echo "${days[(wday - $1 + 7) % 7]}"
}

# e2e_dir_empty DIR: no regular files in DIR.
e2e_dir_empty() {
  local f
  for f in "$1"/* "$1"/.[!.]*; do
    [ -f "$f" ] && return 1
  done
  return 0
}

# e2e_main_menu_key KEY: KEY at the MAIN MENU, which drops keys typed before
# it waits: asked again while the menu is still the active window.
e2e_main_menu_key() {
  local try
  for try in 1 2 3; do
    e2e_keys "$1"
    sleep 1
    [[ "$(e2e_screen)" == *"╔══════════ MAIN MENU"* ]] || break
  done
}

# e2e_wait_dir_empty DIR [SECONDS]: until DIR holds no regular files (the
# screen can look finished while an archiver still works behind it).
e2e_wait_dir_empty() {
  local limit=$(( ${2:-$E2E_TIMEOUT} * 10 )) i
  for (( i = 0; i < limit; i++ )); do
    e2e_dir_empty "$1" && return 0
    sleep 0.1
  done
  e2e_fail "$1 still holds files: $(ls "$1")"
}

# e2e_close_packet HOME: from the area list, back to the MAIN MENU through
# "Quit to Main Menu", keeping the read marks; waits until the closing has
# packed and emptied HOME/WORK.
e2e_close_packet() {
  e2e_keys Escape
  e2e_wait "Quit to Main Menu"
  e2e_keys q
  e2e_wait "Save Message Read/Reply Pointers?"
  e2e_keys Enter
  e2e_wait_dir_empty "$1/WORK"
  e2e_wait_gone "Save Message Read/Reply Pointers?"
  e2e_wait "Open Mail Packet"
}
