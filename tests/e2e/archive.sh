# The message archive as a user meets it: two packets of two boards opened
# and left, "Search Archive" at the MAIN MENU finds the messages of both and
# shows one, "kstrl --search" prints the same hits; then a packet of 65,535
# messages killed with SIGKILL while it is archived leaves a sound database,
# and leaving the packet again archives it whole.
# Usage: bash archive.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
command -v sqlite3 >/dev/null || e2e_fail "sqlite3 is not installed (scripts/install-deps.sh installs it)"

e2e_begin "$@"
home="$E2E_TMP/home"
e2e_home "$home"

make_packet() {  # BOARD SUBJECT SENDER
  "$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board $1
packet $1.$(e2e_day_ext 0)1
archiver zip
user "Test User"
area 1 GENERAL "General Talk" flags=0x28
msg from="$3" to="All" subj="$2" date="0$((${#1} % 9)) Mar 26  12:00:00" num=1
Shall we have lunch on Friday, $1?
.
msg from="Someone Else" to="All" subj="Other things" num=2
Nothing to eat here.
.
DESCRIPTION
}

# Opens the only packet in DOWN and leaves it without reading.
open_and_leave() {
  e2e_main_menu_key o
  e2e_wait "Read Mail Packet" 30
  e2e_keys Escape
  e2e_wait_dir_empty "$home/WORK" 120
  e2e_wait "Open Mail Packet"
}

make_packet FIRST "Lunch plans" "John Q Public"
e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
open_and_leave
rm -f "$home"/DOWN/FIRST.*
make_packet SECOND "Lunch again" "John Q Public"
open_and_leave

e2e_main_menu_key M-a
e2e_wait "Find:"
e2e_type "lunch"
e2e_keys Enter
e2e_wait "SECOND"
e2e_wait "FIRST"
e2e_wait "Lunch again"
e2e_wait "Lunch plans"
e2e_expect_above "Lunch again" "Lunch plans"
e2e_keys Enter
e2e_wait "Shall we have lunch on Friday, SECOND?"
e2e_wait "John Q Public"
e2e_keys Escape
e2e_wait "Lunch plans"
e2e_keys Escape
e2e_wait "Find:"
e2e_keys Escape
e2e_wait "Open Mail Packet"

hits=$("$kstrl" "$home/KSTRL200.CFG" --search 'from:"John Q" lunch') || e2e_fail "--search failed"
[ "$(wc -l <<<"$hits")" = 2 ] || e2e_fail "not two hits: $hits"
[[ "$(sed -n 1p <<<"$hits")" == *$'\tSECOND\t1\t1\tJohn Q Public\tLunch again' ]] ||
  e2e_fail "first hit: $hits"
[[ "$(sed -n 2p <<<"$hits")" == *$'\tFIRST\t1\t1\tJohn Q Public\tLunch plans' ]] ||
  e2e_fail "second hit: $hits"
"$kstrl" "$home/KSTRL200.CFG" --search 'nothing-of-the-kind' >/dev/null
[ $? = 1 ] || e2e_fail "--search without hits did not end with 1"
e2e_main_menu_key Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys y
sleep 1

# A packet of 65,535 messages, the program killed while it is archived.
rm -f "$home"/DOWN/*
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board BIG
packet BIG.$(e2e_day_ext 0)1
archiver zip
area 1 HUGE "Huge area"
bulk count=65535 from="Bulk Writer" subj="Bulk" text="A text about lunch."
DESCRIPTION
e2e_tmux kill-server 2>/dev/null
e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
e2e_main_menu_key o
e2e_wait "Read Mail Packet" 60
e2e_keys Escape
e2e_wait "Archiving" 60
kill -9 "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')"
sleep 1
[ "$(sqlite3 "$home/KESTREL.DB" 'PRAGMA integrity_check')" = ok ] || e2e_fail "integrity check"
e2e_tmux kill-server 2>/dev/null
e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
open_and_leave
[ "$(sqlite3 "$home/KESTREL.DB" "SELECT count(*) FROM messages WHERE board = 'BIG'")" = 65535 ] ||
  e2e_fail "the packet is not archived whole"
[ "$(sqlite3 "$home/KESTREL.DB" 'PRAGMA integrity_check')" = ok ] || e2e_fail "integrity check"
echo "archive: ok"
