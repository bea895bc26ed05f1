# Opening a mail packet as a user would: the packet list, the password,
# the welcome files, the area list, closing.
# Usage: bash open_packet.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home dir"
e2e_home "$home"

today="BOARD.$(e2e_day_ext 0)1"
older="BOARD.$(e2e_day_ext 2)1"
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board BOARD
packet $today
archiver zip
user "Test User"
sysop "The Sysop"
system "End To End Board"
password Kestrel
welcome HELLO.TXT
\e[1;33mFirst welcome page\e[0m
{PAUSE}
Second welcome page
.
area 1 GENERAL "General Talk" flags=0x28
msg from="The Sysop" to="Test User" subj="Hello"
Hello there.
.
msg from="Someone" to="All" subj="Other"
Text.
.
msg from="Someone" to="All" subj="More"
Text.
.
area 2 SILENT "Nothing new here" flags=0x28
area 3 LOCAL "Local Notes" flags=0x20
msg from="The Sysop" to="All" subj="Notice"
Text.
.
DESCRIPTION
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board BOARD
packet $older
area 1 GENERAL "General Talk" flags=0x28
msg from="A" to="B" subj="Old"
Old text.
.
DESCRIPTION

main_menu_framed="╔══════════ MAIN MENU ══════════╗"

e2e_start "$home" "$kstrl"
e2e_wait "$main_menu_framed"
e2e_keys o
e2e_wait "Select Packet to Read"
e2e_expect_above "$today" "$older"
e2e_keys Enter

# Three wrong passwords open nothing.
e2e_wait "Please enter it now!"
e2e_wait "┌── You have 3 tries to get it right. ──┐"
e2e_type wrong
e2e_keys Enter
e2e_wait "┌── You have 2 tries to get it right. ──┐"
e2e_type wrong
e2e_keys Enter
e2e_wait "┌─────── This is your last try. ────────┐"
e2e_type wrong
e2e_keys Enter
e2e_wait "$main_menu_framed"
e2e_expect_not "Current Packet:"

e2e_keys o
e2e_wait "Select Packet to Read"
e2e_keys Enter
e2e_wait "You have 3 tries to get it right."
e2e_type wrong
e2e_keys Enter
e2e_wait "You have 2 tries to get it right."
e2e_type KESTREL
e2e_keys Enter

e2e_wait "First welcome page"
e2e_wait "Press any key to Continue"
e2e_expect_not "Second welcome page"
e2e_keys Space
e2e_wait "Second welcome page"
e2e_expect_not "First welcome page"
e2e_keys Space

e2e_wait "Current Packet: $today"
e2e_wait "Board Name: End To End Board"
e2e_wait "Read Mail Packet"
e2e_keys r
e2e_wait "Choose Area to Read"
e2e_wait "    1     3      1     General Talk"
e2e_wait "    3     1      0     Local Notes"
e2e_expect_not "Nothing new here"
e2e_keys Escape
e2e_wait_gone "Choose Area to Read"
e2e_wait "Quit to Main Menu"
e2e_keys q
e2e_wait_gone "Current Packet:"
e2e_wait "$main_menu_framed"
e2e_dir_empty "$home/WORK" || e2e_fail "work directory not emptied"
[ -f "$home/BOARD.INF" ] || e2e_fail "no local INF copy"

# A packet the unpacker refuses: its report, and nothing left behind.
rm -f "$home/DOWN/"*
printf 'PK\003\004 not really a zip archive' >"$home/DOWN/$today"
e2e_keys o
e2e_wait "Warning: Possible Execution failure on Command Line:"
e2e_wait "exited with status 9."
e2e_dir_empty "$home/WORK" || e2e_fail "a failed unpack left files behind"
e2e_keys Enter
e2e_wait "$main_menu_framed"
echo "open_packet: ok"
