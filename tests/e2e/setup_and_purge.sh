# Setup and purging as a user would: an option toggled and saved (only its
# byte of the file changes), the clock line, the directory items while a
# packet is open, purging two packets of three files.
# Usage: bash setup_and_purge.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home dir"
e2e_home "$home"
cp "$home/KSTRL200.CFG" "$E2E_TMP/before.cfg"

e2e_start "$home" "$kstrl"
e2e_wait " MAIN MENU "
e2e_keys s
e2e_wait '"Any Name" Default'
e2e_wait "Default name used for a base which allows ANY Name in 'From:' Field."

# Leaving without using an item asks nothing.
e2e_keys Escape
e2e_wait " MAIN MENU "
sleep 0.5
e2e_expect_not "Permanently save your configuration?"

# Clock off, and saved: one byte differs.
e2e_keys s
e2e_wait '"Any Name" Default'
e2e_keys Right Right
e2e_wait "Turns the on-screen clock and date On/Off."
e2e_keys c
e2e_wait "Clock                     No"
e2e_keys Escape
e2e_wait "Permanently save your configuration?"
e2e_keys y
e2e_wait "Configuration Saved."
e2e_wait_gone "Configuration Saved."
[ "$(stat -c %s "$home/KSTRL200.CFG")" = 1506 ] || e2e_fail "the file is not 1506 bytes"
# cmp counts from 1 and shows the bytes in octal: 0xEF became 0xED.
diff_bytes=$(cmp -l "$E2E_TMP/before.cfg" "$home/KSTRL200.CFG" | awk '{print $1, $2, $3}')
[ "$diff_bytes" = "1461 357 355" ] ||
  e2e_fail "expected only byte 1460 to change: $diff_bytes"
# The top row is the frame line again: no clock, no date.
top=$(e2e_screen | sed -n 1p)
[ "$top" = "╔$(printf '═%.0s' {1..78})╗" ] || e2e_fail "the clock is still on the top row: $top"

# With a packet open, the directory items cannot be chosen: the menu starts
# on the editor, and W does nothing.
today="BOARD.$(e2e_day_ext 0)1"
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board BOARD
packet $today
archiver zip
user "Test User"
area 1 GENERAL "General Talk" flags=0x28
msg from="The Sysop" to="Test User" subj="Hello"
Hello there.
.
DESCRIPTION
e2e_keys o
e2e_wait " OPEN PACKET MENU "
e2e_keys M-c
e2e_wait '"Any Name" Default'
e2e_keys Right
e2e_wait "Path and filename of your favorite text editor."
e2e_keys w d
sleep 0.5
e2e_expect_not "Path to temporarily unpack mail packets to."
e2e_expect_not "Path to your newly downloaded mail packets."
e2e_keys Escape
e2e_wait " OPEN PACKET MENU "
e2e_keys q
e2e_wait " MAIN MENU "

# Purge: the two packets are listed, BOARD.TXT is not; both tagged go.
rm -f "$home/DOWN/"*
for f in BOARD.MO1 BOARD.TXT BOARD.SA2; do echo "$f" >"$home/DOWN/$f"; done
e2e_keys p
e2e_wait " Select Packet(s) to Purge "
e2e_wait "BOARD.SA2"
e2e_expect_not "BOARD.TXT"
e2e_keys Space Down Space Enter
e2e_wait "You have TAGGED 2 Items for PURGE."
e2e_keys y
e2e_wait " MAIN MENU "
e2e_wait_gone "You have TAGGED"
[ "$(ls "$home/DOWN")" = BOARD.TXT ] || e2e_fail "purge left: $(ls "$home/DOWN")"

e2e_keys Escape
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys y
echo PASS
