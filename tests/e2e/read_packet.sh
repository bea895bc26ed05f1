# Reading an area as a user would, keeping the read marks, and finding them
# again when the packet is opened the next time: the marks travel inside
# the FTI file that is put back into the zip packet.
# Usage: bash read_packet.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home"
e2e_home "$home"
packet="READ.$(e2e_day_ext 0)1"
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board READ
packet $packet
archiver zip
user "Test User"
sysop "The Sysop"
system "Reading Board"
area 1 FIRST "First Area" flags=0x28
msg from="Someone" to="All" subj="Before" num=1
Another area's message.
.
area 2 GENERAL "General Talk" flags=0x28
msg from="The Sysop" to="Test User" subj="Opening words" num=1
First message.
.
msg from="Someone" to="All" subj="Second thoughts" num=2 reply=1
Second message.
.
msg from="Someone" to="All" subj="Third time" num=3
Third message.
.
area 3 LAST "Last Area" flags=0x28
msg from="Someone" to="All" subj="After" num=1
The last area's message.
.
DESCRIPTION
original="$E2E_TMP/original"
mkdir -p "$original"
unzip -qq "$home/DOWN/$packet" -d "$original" || e2e_fail "no zip packet"

# The title scan line of a message: marker, number, sender.
scan_line() { printf '%s%5d  %s' "$1" "$2" "$3"; }

open_general() {
  # The only packet opens without a list.
  e2e_main_menu_key o
  e2e_wait "Read Mail Packet"
  e2e_keys r
  e2e_wait "Choose Area to Read"
  e2e_keys Down
  e2e_keys Enter
  e2e_wait "Opening words"
}

e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
open_general
e2e_wait "$(scan_line ' ' 1 'The Sysop')"
e2e_keys Enter
e2e_wait "First message."
e2e_wait "Pos: 1 of 3"
e2e_keys Enter
e2e_wait "Second message."
e2e_wait "Reply to #1."
e2e_keys Escape
e2e_wait "$(scan_line '*' 2 'Someone')"
e2e_wait "$(scan_line '*' 1 'The Sysop')"
e2e_wait "$(scan_line ' ' 3 'Someone')"
e2e_keys Escape
e2e_wait "Choose Area to Read"
e2e_close_packet "$home"

# Only the attribute words (bytes 178 and 179) of the headers of the area
# read may differ; the area starts after one 186-byte header.
kept="$E2E_TMP/kept"
mkdir -p "$kept"
unzip -qq "$home/DOWN/$packet" -d "$kept" || e2e_fail "packet lost"
cmp -s "$original/READ.DAT" "$kept/READ.DAT" || e2e_fail "the DAT file changed"
changes=$(cmp -l "$original/READ.FTI" "$kept/READ.FTI")
[ -n "$changes" ] || e2e_fail "no read marks were kept"
while read -r offset _ _; do
  byte=$((offset - 1))
  (( byte % 186 == 178 || byte % 186 == 179 )) || e2e_fail "FTI byte $byte changed"
  (( byte >= 186 && byte < 4 * 186 )) || e2e_fail "FTI byte $byte outside the area changed"
done <<<"$changes"

# Opened again, the marks come from the packet.
open_general
e2e_wait "$(scan_line '*' 1 'The Sysop')"
e2e_wait "$(scan_line '*' 2 'Someone')"
e2e_wait "$(scan_line ' ' 3 'Someone')"
echo "read_packet: ok"
