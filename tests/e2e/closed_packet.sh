# Working for a board without its packet, as a user would: the CLOSED
# PACKET MENU opens at once on the one local INF copy, a new message (with
# an editor that adds a line to its file), a file request and a changed
# keyword are made there, and leaving the menu packs them into the board's
# reply packet with its archiver; the packet is opened with the real unzip
# and its files read with the test kit's own decoder.
# Usage: bash closed_packet.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home"
parts="$E2E_TMP/parts"
mkdir -p "$parts" "$home"
editor="$home/editor.sh"
cat >"$editor" <<'EDITOR'
#!/bin/sh
printf 'Written without the packet.\n' >>"$1"
EDITOR
chmod +x "$editor"
VISUAL= EDITOR="$editor" e2e_home "$home"
printf '; signatures\nFrom the closed menu\n' >"$home/KSSIGS.TXT"

# The board's local INF copy, as the opening of its last (zip) packet left it.
"$build/kpacket" - "$parts" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board CLOS
packet CLOS.ZIP
archiver zip
user "Test User"
sysop "The Sysop"
system "Closed Board"
keyword "FIRST"
keyword "SECOND"
doorflags 0x0009
requests 3
area 1 GENERAL "General Talk" flags=0x29
msg from="The Sysop" to="Test User" subj="Hello"
Hello there.
.
DESCRIPTION
unzip -o -j -qq "$parts/CLOS.ZIP" CLOS.INF -d "$home" || e2e_fail "no INF in the packet"

main_menu_framed="╔══════════ MAIN MENU ══════════╗"
e2e_start "$home" "$kstrl"
e2e_wait "$main_menu_framed"
e2e_main_menu_key c
e2e_wait "CLOSED PACKET MENU"
e2e_wait "Current Packet: CLOS "
e2e_wait "Board Name: Closed Board"
e2e_expect_not "Select BBS"

e2e_keys e
e2e_wait "Enter Mail"
e2e_wait "*General Talk"
e2e_keys Enter
e2e_wait "F10 - Accept  ESC - Abort"
e2e_keys Down Down
e2e_type "Offline hello"
e2e_keys F10
e2e_wait "(K)ill,(E)dit,(S)ave ==> S"
e2e_keys s
e2e_wait "Choose a Signature"
e2e_keys Escape
e2e_wait_gone "Choose a Signature"
e2e_wait "Quit to Main Menu"

e2e_keys f
e2e_wait " File Request "
e2e_wait "File #03 :"
e2e_expect_not "File #04"
e2e_type WANTED.ZIP
e2e_keys F10
e2e_wait_gone "File #01 :"

e2e_keys o
e2e_wait "Off-Line Configuration Menu"
e2e_wait "User Name: Test User"
e2e_keys k
e2e_wait "Press F10 to Save, or ESC to abort edit."
e2e_keys Down
e2e_type CHANGED
e2e_keys F10
e2e_wait_gone "Press F10 to Save"
e2e_keys q
e2e_wait "Do you want to upload your configuration? Y"
e2e_keys y
e2e_wait "Your configuration has been saved."
e2e_keys Space
e2e_wait_gone "Off-Line Configuration Menu"

e2e_keys q
e2e_wait "$main_menu_framed"
e2e_wait_gone "Current Packet:"
# The screen can look finished while the archiver still works behind it.
for (( i = 0; i < 100; i++ )); do
  [ -f "$home/UPLOAD/CLOS.NEW" ] && [ ! -d "$home/WORK/REPLY/CLOS" ] && break
  sleep 0.1
done
[ -f "$home/UPLOAD/CLOS.NEW" ] || e2e_fail "no reply packet"
[ -d "$home/WORK/REPLY/CLOS" ] && e2e_fail "the board's replies were not packed away"

out="$E2E_TMP/out"
mkdir -p "$out"
unzip -o -qq "$home/UPLOAD/CLOS.NEW" -d "$out" || e2e_fail "the reply packet is no zip archive"
[ "$("$build/kreplies" "$out/CLOS.UPI" | cut -d'|' -f2-)" = "Test User|All|Offline hello|1.001|GENERAL|0x0000" ] ||
  e2e_fail "reply index: $("$build/kreplies" "$out/CLOS.UPI")"
[ "$(cat "$out/1.001")" = $'Written without the packet.\r' ] || e2e_fail "text: $(cat -A "$out/1.001")"
[ "$("$build/kreplies" "$out/CLOS.REQ")" = "WANTED.ZIP" ] || e2e_fail "request: $(cat "$out/CLOS.REQ")"
pdq=$("$build/kreplies" "$out/CLOS.PDQ") || e2e_fail "no offline configuration"
expected="keyword|0|FIRST
keyword|1|CHANGED
type|0
flags|0x0009"
[ "$pdq" = "$expected" ] || e2e_fail "offline configuration: $pdq"

# Esc at the MAIN MENU is the quit key again (asked again if the menu
# dropped it while it was not yet waiting).
for (( i = 0; i < 3; i++ )); do
  e2e_keys Escape
  sleep 1
  [[ "$(e2e_screen)" == *"Quit The Kestrel, are you sure?"* ]] && break
done
e2e_wait "Quit The Kestrel, are you sure?"
e2e_keys y
e2e_wait_gone "MAIN MENU"
echo "closed_packet: ok"
