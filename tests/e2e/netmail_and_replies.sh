# Netmail written from the reader and the waiting replies looked after as a
# user would: the address as typed, the record's bytes, viewing, editing
# and killing in the reply manager.
# Usage: bash netmail_and_replies.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home"
e2e_home_with_editor "$home"
printf 'Sent offline\n' >"$home/KSSIGS.TXT"
packet="NETB.$(e2e_day_ext 0)1"
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board NETB
packet $packet
archiver zip
user "Test User"
sysop "The Sysop"
system "Netmail Board"
address 1:100/200.0
netmail 0x1E92
area 1 GENERAL "General Talk" flags=0x28
msg from="Someone" to="All" subj="Hello" num=1
Hello all.
.
area 5 NETMAIL "Netmail" flags=0x30
msg from="Far Away" to="Test User" subj="Routing" num=1 orig=2:250/12
Where does this go?
.
DESCRIPTION
replies="$home/WORK/REPLY/NETB"

# A little-endian 16-bit field of a file: offset.
field16() { od -An -t d2 -j "$2" -N 2 "$1" | tr -d ' '; }

e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
e2e_main_menu_key o
e2e_wait "Read Mail Packet"
e2e_keys r
e2e_wait "Choose Area to Read"
e2e_keys Down Enter
e2e_wait "Routing"
e2e_keys Enter
e2e_wait "Where does this go?"

# R: the sender's address, then an address typed in part.
e2e_keys r
e2e_wait "Quote Message ==> Y"
e2e_keys y
e2e_wait "Addr: 2:250/12.0"
e2e_wait "Crash: N   Freq: N   F/Attach: N   Kill/Sent: N   Hold: N  Direct: N  Imm: N"
e2e_keys Down Down
e2e_type "1:/5"
e2e_keys Down
e2e_wait "Addr: zone:net/node.point, for example 1:234/567."
e2e_keys Space
sleep 0.5
e2e_wait "Addr: 1:/5"
e2e_keys BSpace BSpace BSpace BSpace
e2e_type "234/567"
e2e_keys Down
e2e_wait "Addr: 1:234/567.0"
e2e_keys Down y F10
e2e_wait "(K)ill,(E)dit,(S)ave ==> S"
e2e_keys s
e2e_wait "Choose a Signature"
e2e_keys Enter
e2e_wait_gone "Choose a Signature"
[ "$(stat -c %s "$replies/NETB.NET")" = 232 ] || e2e_fail "no 232-byte netmail record"
[ "$(field16 "$replies/NETB.NET" 224)" = 1 ] || e2e_fail "destination zone"
[ "$(field16 "$replies/NETB.NET" 174)" = 234 ] || e2e_fail "destination net"
[ "$(field16 "$replies/NETB.NET" 166)" = 567 ] || e2e_fail "destination node"
[ "$(field16 "$replies/NETB.NET" 186)" = 2 ] || e2e_fail "attributes: crash"
grep -q "Typed in the editor." "$replies/5.001" || e2e_fail "the editor's text is missing"
grep -q "^\.\.\. Sent offline" "$replies/5.001" || e2e_fail "the signature is missing"

# A new message in the echo area from the reader.
e2e_keys Escape Escape
e2e_wait "Choose Area to Read"
e2e_keys Home Enter
e2e_wait "Someone             All"
e2e_keys Enter
e2e_wait "Hello all."
e2e_keys e
e2e_wait "F10 - Accept  ESC - Abort"
e2e_keys Down Down
e2e_type "Greetings"
e2e_keys F10
e2e_wait "(K)ill,(E)dit,(S)ave ==> S"
e2e_keys s
e2e_wait "Choose a Signature"
e2e_keys Escape
e2e_wait_gone "Choose a Signature"
e2e_keys Escape Escape
e2e_wait "Choose Area to Read"
e2e_keys Escape
e2e_wait "View, Edit, or Kill Replies"

# The manager: the reply, then the netmail.
e2e_keys v
e2e_wait "Greetings"
e2e_expect_above "Greetings" "Re: Routing"
e2e_keys Down Enter
e2e_wait "(V)iew,(E)dit,(K)ill ==> V"
e2e_keys v
e2e_wait "From: Test User, 1:234/567"
e2e_wait " NETMAIL"
e2e_keys Escape
e2e_wait "Re: Routing"
e2e_keys Home Enter e
e2e_wait "F10 - Accept  ESC - Abort"
e2e_type "sysop"
e2e_keys F10
e2e_wait "Test User          The Sysop          Greetings"
upi_size=$(stat -c %s "$replies/NETB.UPI")
[ "$upi_size" = $((55 + 184)) ] || e2e_fail "the reply index has $upi_size bytes"
grep -q "The Sysop" "$replies/NETB.UPI" || e2e_fail "the edited addressee was not stored"

# Killing both: nothing is left.
e2e_keys Down Enter k
e2e_wait_gone "Re: Routing"
[ -e "$replies/NETB.NET" ] && e2e_fail "the empty netmail index is still there"
[ -e "$replies/5.001" ] && e2e_fail "the killed netmail's text is still there"
e2e_keys Home Enter k
e2e_wait "There are no replies for NETB."
[ -e "$replies/NETB.UPI" ] && e2e_fail "the empty reply index is still there"
[ -e "$replies/1.001" ] && e2e_fail "the killed reply's text is still there"
echo "netmail_and_replies: ok"
