# Packets made to hurt, opened as a user would: a member that is a link to
# a file outside (mail packet and leftover reply packet), a name unzip would
# read as a pattern, and an LZH packet whose read marks go back in.
# Usage: bash hostile_packets.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home"
e2e_home "$home"
ext="$(e2e_day_ext 0)1"
main_menu_framed="╔══════════ MAIN MENU ══════════╗"

# kpacket_into DIR BOARD SYSTEM ARCHIVER: a small packet BOARD.<today>1.
kpacket_into() {
  "$build/kpacket" - "$1" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed for $2"
board "$2"
packet $2.$ext
archiver $4
user "Test User"
system "$3"
welcome HELLO.TXT
Welcome to $3.
.
area 1 GENERAL "General Talk" flags=0x28
msg from="The Sysop" to="Test User" subj="First"
First message.
.
msg from="Someone" to="All" subj="Second"
Second message.
.
DESCRIPTION
}

outside="$E2E_TMP/outside/PRECIOUS.TXT"
mkdir -p "$E2E_TMP/outside"
echo "the user's own file" >"$outside"
touch -d "2020-01-02 03:04:05" "$outside"
outside_sum=$(sha256sum <"$outside")
outside_time=$(stat -c %Y "$outside")
expect_outside_untouched() {
  [ "$(sha256sum <"$outside")" = "$outside_sum" ] || e2e_fail "the outside file changed"
  [ "$(stat -c %Y "$outside")" = "$outside_time" ] || e2e_fail "the outside file was touched"
}
# Only REPLY/ may stay in the work directory.
expect_work_empty() {
  local left
  left=$(cd "$home/WORK" && ls -A | grep -vx REPLY)
  [ -z "$left" ] || e2e_fail "left in WORK/: $left"
}

# relink_zip ZIP MEMBER: the zip again, its MEMBER a link to the outside file.
relink_zip() {
  local parts="$E2E_TMP/parts"
  rm -rf "$parts"
  mkdir -p "$parts"
  unzip -qq "$1" -d "$parts" || e2e_fail "cannot unpack $1"
  rm -f "$parts/$2" "$1"
  ln -s "$outside" "$parts/$2"
  (cd "$parts" && zip -q --symlinks "$1" ./*) || e2e_fail "zip --symlinks failed"
}

e2e_start "$home" "$kstrl"
e2e_wait "$main_menu_framed"

for member in LINKED.FTI LINKED.DAT HELLO.TXT; do
  kpacket_into "$home/DOWN" LINKED "Linked Board" zip
  relink_zip "$home/DOWN/LINKED.$ext" "$member"
  e2e_keys o
  e2e_wait "Packet refused: its member $member is a link."
  e2e_keys Enter
  e2e_wait "$main_menu_framed"
  e2e_expect_not "Current Packet:"
  expect_work_empty
  expect_outside_untouched
  rm -f "$home/DOWN/"*
done

# A leftover reply packet holding a link: refused, and kept for the user.
kpacket_into "$home/DOWN" LINKED "Linked Board" zip
mkdir -p "$E2E_TMP/reply"
echo "index" >"$E2E_TMP/reply/LINKED.UPI"
ln -s "$outside" "$E2E_TMP/reply/LINKED1.MSG"
(cd "$E2E_TMP/reply" && zip -q --symlinks "$home/UPLOAD/LINKED.NEW" ./*) || e2e_fail "zip failed"
e2e_keys o
e2e_wait "A Reply Packet Exists for LINKED."
e2e_keys y
e2e_wait "Reply packet refused: its member LINKED1.MSG is a link."
e2e_keys Enter
e2e_wait "$main_menu_framed"
[ -f "$home/UPLOAD/LINKED.NEW" ] || e2e_fail "the refused reply packet was deleted"
[ -z "$(ls -A "$home/WORK/REPLY")" ] || e2e_fail "the reply directory was not emptied"
expect_work_empty
expect_outside_untouched
rm -f "$home/DOWN/"* "$home/UPLOAD/"*

# "?1" beside "01": the packet chosen is the one opened.
kpacket_into "$home/DOWN" 01 "Zero One Board" zip
kpacket_into "$home/DOWN" "?1" "Question Board" zip
e2e_keys o
e2e_wait "Select Packet to Read"
e2e_expect_above "01.$ext" "?1.$ext"
e2e_keys Down Enter
e2e_wait "Welcome to Question Board."
e2e_keys Space
e2e_wait "Current Packet: ?1.$ext"
e2e_wait "Board Name: Question Board"
e2e_keys q
e2e_wait_gone "Current Packet:"
e2e_wait "$main_menu_framed"
rm -f "$home/DOWN/"*

# An LZH packet read with the marks kept: closed without an error, and the
# FTI that lhasa finds in it holds the read marks.
kpacket_into "$home/DOWN" LZHBOARD "LZH Board" lzh
original="$E2E_TMP/lzh-original"
mkdir -p "$original"
lhasa xqfiw="$original/" "$home/DOWN/LZHBOARD.$ext" || e2e_fail "no LZH packet"
e2e_keys o
e2e_wait "Welcome to LZH Board."
e2e_keys Space
e2e_wait "Current Packet: LZHBOARD.$ext"
e2e_keys r
e2e_wait "Choose Area to Read"
e2e_keys Enter
e2e_wait "Previously Read"
e2e_keys Enter
e2e_wait "First message."
e2e_keys Enter
e2e_wait "Second message."
e2e_keys Escape
e2e_wait "Previously Read"
e2e_keys Escape
e2e_wait "Choose Area to Read"
e2e_close_packet "$home"
e2e_expect_not "Error updating reply tags."
lhasa l "$home/DOWN/LZHBOARD.$ext" | grep -qi "lzhboard.fti" || e2e_fail "lhasa lists no FTI"
kept="$E2E_TMP/lzh-kept"
mkdir -p "$kept"
lhasa xqfiw="$kept/" "$home/DOWN/LZHBOARD.$ext" || e2e_fail "lhasa cannot unpack the packet"
! cmp -s "$original/lzhboard.fti" "$kept/lzhboard.fti" || e2e_fail "no read marks were kept"
cmp -s "$original/lzhboard.dat" "$kept/lzhboard.dat" || e2e_fail "the DAT file changed"
[ "$(ls -A "$home/DOWN")" = "LZHBOARD.$ext" ] || e2e_fail "left in DOWN/: $(ls -A "$home/DOWN")"
echo "hostile_packets: ok"
